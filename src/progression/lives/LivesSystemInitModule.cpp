/*
 * Starts the lives system from the assigned configuration; without one it logs an error and skips
 * Init.
 */
#include "src/progression/lives/LivesSystemInitModule.h"

#include "engine/core/Log.h"
#include "src/progression/lives/LivesSystem.h"

namespace KelvadoPuzzle {

void LivesSystemInitModule::Awake() {
    if (!livesData) {
        engine::Log::Error(MissingDataMessage);
        return;
    }
    LivesSystem::Init(*livesData);
}

}  // namespace KelvadoPuzzle
