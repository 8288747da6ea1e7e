/*
 * Keeps a copy of the defaults as a service on the current App and returns copies, so changing a
 * returned value does not alter the stored set.
 */
#include "src/progression/save/SaveDefaults.h"

#include <memory>

#include "engine/core/App.h"

namespace KelvadoPuzzle {

void SaveDefaults::Set(const SaveDefaults& defaults) {
    if (engine::App* app = engine::App::TryCurrent()) app->SetService(std::make_shared<SaveDefaults>(defaults));
}

SaveDefaults SaveDefaults::Current() {
    engine::App* app = engine::App::TryCurrent();
    const SaveDefaults* defaults = app ? app->GetService<SaveDefaults>() : nullptr;
    return defaults ? *defaults : SaveDefaults{};
}

}  // namespace KelvadoPuzzle
