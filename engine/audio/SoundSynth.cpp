/*
 * Turns a recipe of tones into 16-bit mono samples. Arpeggio and Chord resolve note names to
 * frequencies while the recipe is put together; Synthesize then adds the tones into one float
 * buffer, where a running phase gives the waveform and the envelope its loudness. Scaling and
 * conversion to integers wait until all tones are summed, because overlapping tones may exceed
 * full scale. The noise generator starts from a fixed seed on each call, so equal input gives
 * equal samples.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

float EnvelopeAt(const Envelope& e, float duration, float t) {
    if (t < 0) return 0;
    float level;
    if (t < e.attack) {
        level = e.attack > 0 ? t / e.attack : 1;
    } else if (t < e.attack + e.decay) {
        float k = e.decay > 0 ? (t - e.attack) / e.decay : 1;
        // Falls linearly from 1 to the sustain level: with a sustain of 0.6, halfway through the
        // decay gives 0.8.
        level = 1 + (e.sustain - 1) * k;
    } else {
        level = e.sustain;
    }
    // The recursive call passes a time equal to the duration, which fails this test, so it goes
    // one level deep. A tone of 0.05 s with a 0.1 s attack is released from 0.5.
    if (t > duration) {
        // Release from whatever level the tone had reached when its duration ended.
        float atEnd = EnvelopeAt(e, duration, duration);
        float k = e.release > 0 ? (t - duration) / e.release : 1;
        return std::max(0.0f, atEnd * (1 - k));
    }
    return level;
}

}  // namespace

SoundRecipe& SoundRecipe::Arpeggio(const std::vector<std::string_view>& notes, float start, float step, float hold,
                                   Wave wave, float volume, Envelope env) {
    // A hold longer than the step makes neighbouring notes overlap. An unknown note gets frequency
    // 0 and is skipped in synthesis, but it keeps its place in time.
    for (std::size_t i = 0; i < notes.size(); ++i)
        Add({wave, start + step * static_cast<float>(i), hold, NoteFrequency(notes[i]), 0, volume, env});
    return *this;
}

SoundRecipe& SoundRecipe::Chord(const std::vector<std::string_view>& notes, float start, float hold, Wave wave,
                                float volume, Envelope env) {
    for (auto n : notes) Add({wave, start, hold, NoteFrequency(n), 0, volume, env});
    return *this;
}

float NoteFrequency(std::string_view note) {
    if (note.size() < 2) return 0;
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemis[letter - 'A'];
    std::size_t i = 1;
    // The size check above makes index 1 readable; a name that ends after the accidental is caught
    // by the next test.
    if (note[i] == '#') { ++semitone; ++i; }
    else if (note[i] == 'b') { --semitone; ++i; }
    if (i >= note.size() || note[i] < '0' || note[i] > '9') return 0;
    int octave = note[i] - '0';
    // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz; C5 gives 72, three semitones up, about
    // 523 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

AudioClip Synthesize(std::string name, const SoundRecipe& recipe, int sampleRate) {
    float end = recipe.length;
    if (end <= 0)
        for (const Tone& t : recipe.tones) end = std::max(end, t.start + t.duration + t.envelope.release);
    // One more sample than the length so a sound that is not looped ends on silence.
    auto total = static_cast<std::size_t>(std::ceil(std::max(end, 0.0f) * static_cast<float>(sampleRate))) +
                 (recipe.loop ? 0 : 1);
    std::vector<float> mix(total, 0.0f);
    // All noise tones draw from this one state, so reordering them in a recipe changes their
    // samples.
    std::uint32_t noise = 0x12345678u;
    for (const Tone& tone : recipe.tones) {
        // Besides silencing unknown notes, this keeps the sweep below from dividing by a zero
        // frequency.
        if (tone.frequency <= 0 || tone.volume <= 0) continue;
        float toneLen = tone.duration + tone.envelope.release;
        auto first = static_cast<std::size_t>(std::max(tone.start, 0.0f) * static_cast<float>(sampleRate));
        auto count = static_cast<std::size_t>(toneLen * static_cast<float>(sampleRate)) + 1;
        // The phase counts cycles from 0 to 1. Adding it up step by step keeps the wave continuous
        // while a sweep changes the frequency.
        double phase = 0;
        float held = 0;
        for (std::size_t k = 0; k < count; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(sampleRate);
            float f = tone.frequency;
            // The sweep moves by equal ratios, as pitch is heard: 320 to 640 Hz passes about 453
            // Hz halfway. During the release it stays at the target.
            if (tone.frequencyEnd > 0 && tone.duration > 0)
                f = tone.frequency * std::pow(tone.frequencyEnd / tone.frequency, std::min(t / tone.duration, 1.0f));
            double prev = phase;
            phase += f / static_cast<double>(sampleRate);
            phase -= std::floor(phase);
            float p = static_cast<float>(phase), v = 0;
            switch (tone.wave) {
                case Wave::Sine: v = static_cast<float>(std::sin(kTwoPi * phase)); break;
                case Wave::Square: v = p < 0.5f ? 0.7f : -0.7f; break;  // softer than full scale
                case Wave::Triangle: v = 4 * std::abs(p - 0.5f) - 1; break;
                case Wave::Saw: v = (2 * p - 1) * 0.7f; break;
                case Wave::Noise:
                    // Sample-and-hold noise: a new value each cycle, so the frequency sets its colour.
                    if (phase < prev || k == 0) {
                        noise = noise * 1664525u + 1013904223u;
                        // The top 24 bits fit a float exactly and map to a value from -1 up to
                        // just below 1.
                        held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
                    }
                    v = held;
                    break;
            }
            float sample = v * tone.volume * EnvelopeAt(tone.envelope, tone.duration, t);
            std::size_t at = first + k;
            // A one-shot sound drops what lies past its end. A loop adds it at the start, so index
            // total + 10 lands on sample 10; the zero test avoids a modulo by zero.
            if (at >= total) {
                if (!recipe.loop || total == 0) break;
                at %= total;
            }
            mix[at] += sample;
        }
    }
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    // Only loud mixes are scaled down: a peak of 1.9 is halved, a peak of 0.5 stays. The gain
    // comes on top, so a value above 1 can still reach the clamp below.
    float scale = recipe.gain * (peak > 0.95f ? 0.95f / peak : 1.0f);
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate;
    clip.loopable = recipe.loop;
    clip.samples.resize(total);
    for (std::size_t i = 0; i < total; ++i)
        clip.samples[i] = static_cast<std::int16_t>(std::clamp(mix[i] * scale, -1.0f, 1.0f) * 32767.0f);
    return clip;
}

}  // namespace engine
