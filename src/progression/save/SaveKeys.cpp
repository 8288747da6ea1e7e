/*
 * Builds keys from a fixed prefix and the enumerator's name: Undo gives "Unlocked_Undo".
 */
#include "src/progression/save/SaveKeys.h"

#include <cassert>

namespace KelvadoPuzzle::SaveKeys {
namespace {

// Changing a prefix or name changes the key, so values saved under the old one would read as
// missing.
std::string Keyed(std::string_view prefix, const char* name) {
    assert(name[0] != '\0' && "an enumerator without a name would orphan its stored key");
    return std::string(prefix) + name;
}

}  // namespace

std::string Booster(BoosterType type) { return Keyed("Booster_", ToString(type)); }
std::string Unlocked(BoosterType type) { return Keyed("Unlocked_", ToString(type)); }
std::string Tutorial(TutorialID id) { return Keyed("TUTORIAL_", ToString(id)); }

}  // namespace KelvadoPuzzle::SaveKeys
