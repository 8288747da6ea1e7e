#pragma once
// A named sound in memory: mono 16-bit samples at a sample rate.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    bool loopable = false;  // written so its end joins its start

    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0; }
};

}  // namespace engine
