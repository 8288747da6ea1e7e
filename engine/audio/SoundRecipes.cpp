/*
 * Builds the table of sound recipes by clip name. Each recipe is a list of tones with times in
 * seconds from the start of the sound; the data only describes the sound, and samples are made
 * from it elsewhere. The table is built on the first request and then shared, so pointers to its
 * entries stay valid while the process runs.
 */
#include "engine/audio/SoundRecipes.h"

namespace engine {

namespace {

constexpr Envelope kPluck{0.003f, 0.12f, 0.25f, 0.12f};
constexpr Envelope kBell{0.002f, 0.25f, 0.15f, 0.35f};
// With a sustain of 0 the tone is silent 0.031 s after it starts, however long its duration is.
constexpr Envelope kClick{0.001f, 0.03f, 0.0f, 0.02f};
constexpr Envelope kSoft{0.04f, 0.2f, 0.7f, 0.4f};
constexpr Envelope kPad{0.3f, 0.4f, 0.8f, 0.8f};

SoundRecipe Background() {
    // Eight bars of a slow pentatonic melody over soft bass notes; 9.6 s at 100 beats per minute.
    SoundRecipe r;
    // The length is set explicitly so that release tails past 9.6 s wrap to the start instead of
    // making the loop longer.
    r.loop = true;
    r.length = 9.6f;
    r.gain = 0.6f;
    const float beat = 0.6f;
    const char* melody[16] = {"E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5",
                              "E5", "G5", "C6", "A5", "G5", "E5", "D5", "C5"};
    // Sixteen beats of 0.6 s fill the 9.6 s exactly. A note is held 0.42 s and released over 0.4
    // s, so it overlaps the next by 0.22 s; the last one starts at 9.0 s and its tail wraps into
    // the first.
    for (int i = 0; i < 16; ++i)
        r.Add({Wave::Triangle, beat * static_cast<float>(i), beat * 0.7f, NoteFrequency(melody[i]), 0, 0.22f, kSoft});
    const char* bass[4] = {"C3", "A2", "F2", "G2"};
    for (int bar = 0; bar < 4; ++bar) {
        // The bass changes every four beats, at 0, 2.4, 4.8 and 7.2 s.
        float t = beat * 4 * static_cast<float>(bar);
        r.Add({Wave::Sine, t, beat * 3.6f, NoteFrequency(bass[bar]), 0, 0.30f, kPad});
        // One and a half times the frequency is a fifth above the bass note, mixed in at a third
        // of its volume.
        r.Add({Wave::Sine, t, beat * 3.6f, NoteFrequency(bass[bar]) * 1.5f, 0, 0.10f, kPad});
    }
    return r;
}

std::map<std::string, SoundRecipe> Build() {
    std::map<std::string, SoundRecipe> m;
    m["background"] = Background();
    // The fifth value is the sweep target: the pitch falls from 1300 to 900 Hz within 0.03 s.
    m["touch"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.03f, 1300, 900, 0.5f, kClick});
    m["blockMove"] = SoundRecipe{}
                         .Add({Wave::Triangle, 0, 0.10f, 320, 640, 0.35f, kPluck})
                         .Add({Wave::Noise, 0, 0.08f, 3000, 1500, 0.06f, kClick});
    m["blockSet"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.07f, 240, 160, 0.6f, kPluck});
    m["blockMatch"] = SoundRecipe{}.Arpeggio({"C6", "E6", "G6"}, 0, 0.055f, 0.08f, Wave::Sine, 0.4f, kBell);
    {
        SoundRecipe r;
        // Five noise bursts start 0.045 s apart, the last at 0.18 s, so they span the 0.2 s square
        // tone below.
        for (int i = 0; i < 5; ++i) r.Add({Wave::Noise, 0.045f * static_cast<float>(i), 0.02f, 1800, 0, 0.25f, kClick});
        r.Add({Wave::Square, 0, 0.2f, 160, 140, 0.08f, kPluck});
        m["blockShake"] = r;
    }
    m["checkAnim"] = SoundRecipe{}.Arpeggio({"E6", "B6"}, 0, 0.08f, 0.1f, Wave::Sine, 0.4f, kBell);
    m["recolor"] = SoundRecipe{}
                       .Add({Wave::Triangle, 0, 0.18f, 600, 1400, 0.3f, kPluck})
                       .Add({Wave::Sine, 0.06f, 0.15f, 1760, 2400, 0.12f, kBell});
    {
        SoundRecipe r;
        const float pitches[6] = {880, 660, 990, 740, 1100, 830};
        // Clicks are silent after 0.031 s, so starting them 0.05 s apart leaves a gap between the
        // pitches.
        for (int i = 0; i < 6; ++i) r.Add({Wave::Square, 0.05f * static_cast<float>(i), 0.035f, pitches[i], 0, 0.3f, kClick});
        m["shuffle"] = r;
    }
    m["unlocked"] = SoundRecipe{}.Arpeggio({"C5", "E5", "G5", "C6"}, 0, 0.07f, 0.12f, Wave::Triangle, 0.35f, kBell);
    m["coins"] = SoundRecipe{}
                     .Add({Wave::Square, 0, 0.06f, NoteFrequency("B5"), 0, 0.16f, kClick})
                     .Add({Wave::Square, 0.06f, 0.25f, NoteFrequency("E6"), 0, 0.16f, kPluck});
    m["coinTouch"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.05f, NoteFrequency("E7"), 0, 0.3f, kBell});
    m["levelFail"] = SoundRecipe{}.Arpeggio({"G4", "E4", "C4"}, 0, 0.22f, 0.2f, Wave::Triangle, 0.35f, kSoft);
    m["outOfMoveEnter"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.3f, 700, 300, 0.4f, kSoft});
    m["outOfMoveExit"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.22f, 300, 700, 0.35f, kSoft});
    m["levelStartGameBoardEnter"] = SoundRecipe{}
                                        .Add({Wave::Noise, 0, 0.28f, 2500, 6000, 0.08f, kSoft})
                                        .Add({Wave::Sine, 0, 0.3f, 200, 500, 0.3f, kSoft});
    m["boosterCreate"] = SoundRecipe{}
                             .Arpeggio({"G5", "B5", "D6", "G6"}, 0, 0.05f, 0.08f, Wave::Sine, 0.3f, kBell)
                             .Add({Wave::Triangle, 0, 0.25f, 400, 1200, 0.12f, kSoft});
    m["boosterPickUp"] = SoundRecipe{}.Add({Wave::Sine, 0, 0.07f, 500, 1000, 0.45f, kPluck});
    // The second chord enters at 0.22 s, while the first, held until 0.2 s, is still in its 0.12 s
    // release.
    m["purchaseComplete"] = SoundRecipe{}
                                .Chord({"C5", "E5", "G5"}, 0, 0.2f, Wave::Triangle, 0.25f, kPluck)
                                .Chord({"C6", "E6", "G6"}, 0.22f, 0.4f, Wave::Triangle, 0.25f, kBell);
    // The last arpeggio note starts at 0.27 s and is held to 0.39 s, so the chord at 0.38 s joins
    // without a pause.
    m["win1"] = SoundRecipe{}
                    .Arpeggio({"C5", "E5", "G5", "C6"}, 0, 0.09f, 0.12f, Wave::Triangle, 0.3f, kPluck)
                    .Chord({"C5", "E5", "G5", "C6"}, 0.38f, 0.5f, Wave::Triangle, 0.18f, kBell);
    m["win2"] = SoundRecipe{}
                    .Arpeggio({"G5", "B5", "D6", "G6", "B6"}, 0, 0.06f, 0.1f, Wave::Sine, 0.25f, kBell)
                    .Chord({"G4", "B4", "D5"}, 0.3f, 0.5f, Wave::Triangle, 0.18f, kSoft);
    return m;
}

}  // namespace

const std::map<std::string, SoundRecipe>& DefaultSoundRecipes() {
    // A static local is initialised once even when several threads make the first call together.
    static const std::map<std::string, SoundRecipe> recipes = Build();
    return recipes;
}

}  // namespace engine
