#pragma once
// Sound synthesis from small recipes, so the game ships no audio files: tones (sine, square,
// triangle, saw, noise) with envelopes and pitch sweeps, laid out in time to make chords and
// arpeggios. Synthesis is deterministic.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.08f;    // seconds from full to the sustain level
    float sustain = 0.6f;   // level held until the tone's duration ends
    float release = 0.08f;  // seconds to silence after the duration
};

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0;     // seconds into the sound
    float duration = 0.15f;
    float frequency = 440;
    float frequencyEnd = 0;  // sweep target (0 keeps the pitch)
    float volume = 0.5f;
    Envelope envelope;
};

struct SoundRecipe {
    std::vector<Tone> tones;
    float gain = 1;
    // Total length; 0 ends after the last release. A looping sound wraps its tail to the start.
    float length = 0;
    bool loop = false;

    SoundRecipe& Add(Tone t) {
        tones.push_back(t);
        return *this;
    }
    // Notes one after another, `step` seconds apart, each held `hold` seconds.
    SoundRecipe& Arpeggio(const std::vector<std::string_view>& notes, float start, float step, float hold, Wave wave,
                          float volume, Envelope env = {});
    // Notes together.
    SoundRecipe& Chord(const std::vector<std::string_view>& notes, float start, float hold, Wave wave, float volume,
                       Envelope env = {});
};

// "A4" = 440 Hz; names C D E F G A B with optional '#' or 'b' and an octave digit. Unknown
// names give 0 (silence).
float NoteFrequency(std::string_view note);

AudioClip Synthesize(std::string name, const SoundRecipe& recipe, int sampleRate = 44100);

}  // namespace engine
