/*
 * Looks the sound service up at each call, so a newly registered one is used from the next clip
 * on.
 */
#include "src/puzzle/level/BoardSound.h"

#include "engine/core/App.h"

namespace KelvadoPuzzle {

void BoardSound::Play(std::string_view clip) {
    if (ISoundEffects* sounds = engine::UseService<ISoundEffects>()) sounds->Play(clip);
}

}  // namespace KelvadoPuzzle
