#pragma once
// The recipe of every clip the game plays, by clip name: short, soft effects and a calm
// looping background tune.

#include <map>
#include <string>

#include "engine/audio/SoundSynth.h"

namespace engine {

const std::map<std::string, SoundRecipe>& DefaultSoundRecipes();

}  // namespace engine
