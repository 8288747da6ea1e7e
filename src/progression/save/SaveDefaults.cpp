#include "src/progression/save/SaveDefaults.h"

namespace KelvadoPuzzle {
namespace {

SaveDefaults& MutableDefaults() {
    static SaveDefaults defaults;
    return defaults;
}

}  // namespace

void SaveDefaults::Set(const SaveDefaults& defaults) { MutableDefaults() = defaults; }
const SaveDefaults& SaveDefaults::Current() { return MutableDefaults(); }

}  // namespace KelvadoPuzzle
