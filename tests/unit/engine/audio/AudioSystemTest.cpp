/*
 * Tests the audio system against backends that record calls instead of making sound, and the
 * synthesiser that turns recipes into samples. A request goes by clip name to the audio system,
 * which applies the sound and music switches, finds or synthesises the clip and hands it to the
 * backend. Whether the backend needs samples decides if default clips are rendered ahead by a
 * worker or only on request, and several tests cover the time when a clip is not ready yet. The
 * last tests open the SDL mixer on its dummy driver and check the vibration call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipes.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using Kind = AudioRecord::Kind;

// A single short 440 Hz tone at a low sample rate, so that building it costs little. Its sample
// count also differs from the default clip of the same name, which the replacement test relies on.
AudioClip Beep(const char* name) {
    SoundRecipe r;
    r.Add({Wave::Sine, 0, 0.05f, 440, 0, 0.5f, {}});
    return Synthesize(name, r, 8000);
}

struct AudioFixture : ::testing::Test {
    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<AudioSystem> audio;
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer must be taken before the move. The audio system owns the backend from
        // then on, so the pointer is good only as long as audio lives.
        silent = backend.get();
        audio = std::make_unique<AudioSystem>(std::move(backend));
        for (const char* name : {"touch", "coins", "background"}) audio->AddClip(Beep(name));
    }
};

TEST_F(AudioFixture, SoundsOverlapAndStopTogether) {
    audio->PlaySound("touch");
    audio->PlaySound("touch");
    audio->PlaySound("coins");
    audio->StopSounds();
    // Repeating a sound does not cut off or merge with the first one, so both plays are recorded.
    // Stopping is one record without a name for all sounds together.
    EXPECT_EQ(silent->records(), (std::vector<AudioRecord>{{Kind::Sound, "touch"}, {Kind::Sound, "touch"},
                                                            {Kind::Sound, "coins"}, {Kind::SoundsStopped, ""}}));
    EXPECT_EQ(silent->SoundCount("touch"), 2);
}

TEST_F(AudioFixture, MusicLoopsFromTheStartUntilStopped) {
    audio->PlayMusic("background");
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_EQ(silent->currentMusic(), "background");
    audio->PlayMusic("background");  // restarts from the beginning
    audio->StopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    // The second PlayMusic appears as another start with no stop in between, so a restart is not
    // reported as a stop.
    EXPECT_EQ(silent->records(), (std::vector<AudioRecord>{{Kind::Music, "background"}, {Kind::Music, "background"},
                                                            {Kind::MusicStopped, ""}}));
}

TEST_F(AudioFixture, SwitchesGateEachPlayer) {
    audio->PlayMusic("background");
    audio->SetSoundEnabled(false);
    audio->PlaySound("touch");
    EXPECT_EQ(silent->SoundCount("touch"), 0);
    EXPECT_TRUE(audio->musicPlaying()) << "the sound switch leaves music alone";

    // The two switches act differently on what is playing: turning music off stops the running
    // track, and later requests are ignored while it is off.
    audio->SetMusicEnabled(false);
    EXPECT_FALSE(audio->musicPlaying()) << "turning music off stops it";
    audio->PlayMusic("background");
    EXPECT_FALSE(audio->musicPlaying());

    audio->SetSoundEnabled(true);
    audio->SetMusicEnabled(true);
    EXPECT_FALSE(audio->musicPlaying()) << "turning music on does not start it by itself";
    audio->PlaySound("touch");
    // Only the request made after the switch came back on counts. The one made while it was off is
    // lost and not played late.
    EXPECT_EQ(silent->SoundCount("touch"), 1);
}

TEST_F(AudioFixture, UnknownClipsAreReportedOnceAndPlayNothing) {
    LogCapture log;
    audio->PlaySound("nope");
    audio->PlaySound("nope");
    // The warning is given once per name, so a missing clip that is played often does not flood
    // the log. Nothing reaches the backend either.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains("nope"));
    EXPECT_TRUE(silent->records().empty());
}

TEST(AudioServiceTest, TheAppGetsASilentSystemByDefault) {
    App app;
    AudioSystem& audio = AudioSystem::For(app);
    // The app keeps one audio system, so asking twice must give the same object.
    EXPECT_EQ(&AudioSystem::For(app), &audio);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&audio.backend()), nullptr);
}

TEST(SoundRecipesTest, EveryGameClipIsSynthesisedAudibleAndShort) {
    // The count check below compares this list with the default clips, so a new default clip has
    // to be added here as well.
    const char* names[] = {"background", "touch", "win1", "win2", "blockMatch", "blockMove", "blockSet",
                           "blockShake", "checkAnim", "recolor", "shuffle", "unlocked", "coins", "coinTouch",
                           "levelFail", "outOfMoveEnter", "outOfMoveExit", "levelStartGameBoardEnter",
                           "boosterCreate", "boosterPickUp", "purchaseComplete"};
    // No backend is needed here, since the test only inspects the clips and plays nothing.
    AudioSystem audio(nullptr);
    audio.LoadDefaultClips(22050);
    EXPECT_EQ(audio.clipCount(), static_cast<int>(std::size(names)));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const AudioClip* clip = audio.FindClip(name);
        ASSERT_NE(clip, nullptr);
        int peak = 0;
        for (auto s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LE(peak, 31200) << "never clips";
        // The background music is the one long clip. It is left out of the limit for effects and
        // has its own length check after the loop.
        if (std::string(name) != "background") {
            EXPECT_LT(clip->length(), 1.5f);
        }
    }
    const AudioClip* music = audio.FindClip("background");
    EXPECT_TRUE(music->loopable);
    EXPECT_NEAR(music->length(), 9.6f, 0.01f);
}

// A device-like backend: it needs samples and keeps the length of every clip it was handed.
class SampleCountingBackend final : public AudioBackend {
public:
    // The flag becomes the answer of NeedsSamples, so one class can play both a real device and a
    // backend that is content with names.
    explicit SampleCountingBackend(bool needsSamples) : _needsSamples(needsSamples) {}
    // Only the number of samples is kept. A count of 0 shows that the clip was handed over without
    // being synthesised.
    void PlaySound(const AudioClip& clip) override { played.push_back({clip.name, clip.samples.size()}); }
    void StopSounds() override {}
    // Music goes through PlaySound so that one list holds both kinds in the order they were
    // played.
    void PlayMusic(const AudioClip& clip) override {
        PlaySound(clip);
        _music = true;
    }
    void StopMusic() override { _music = false; }
    bool IsMusicPlaying() const override { return _music; }
    bool NeedsSamples() const override { return _needsSamples; }

    std::vector<std::pair<std::string, std::size_t>> played;

private:
    bool _needsSamples;
    bool _music = false;
};

TEST(DefaultClipsTest, TheSilentBackendGetsNamesAndNothingIsSynthesisedForIt) {
    auto backend = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend& silent = *backend;
    AudioSystem audio(std::move(backend));
    audio.LoadDefaultClips();
    // All default clips are counted as known although none has been synthesised yet; the two
    // counts are kept apart.
    EXPECT_EQ(audio.clipCount(), static_cast<int>(DefaultSoundRecipes().size()));
    audio.PlaySound("touch");
    audio.PlayMusic("background");
    EXPECT_EQ(silent.records(), (std::vector<AudioRecord>{{Kind::Sound, "touch"}, {Kind::Music, "background"}}));
    EXPECT_EQ(audio.synthesisedClipCount(), 0);
    // Asked for by name, a clip is synthesised there and then.
    ASSERT_NE(audio.FindClip("touch"), nullptr);
    EXPECT_FALSE(audio.FindClip("touch")->samples.empty());
    // The two lookups of "touch" above lead to a count of 1, so the synthesised clip is kept and
    // not built again.
    EXPECT_EQ(audio.synthesisedClipCount(), 1);
}

TEST(DefaultClipsTest, ADeviceGetsEveryClipWithItsSamplesFromTheWorker) {
    auto backend = std::make_unique<SampleCountingBackend>(true);
    SampleCountingBackend& device = *backend;
    AudioSystem audio(std::move(backend));
    audio.LoadDefaultClips(22050);
    // The sounds are requested right after loading, when the worker may still be busy. Since each
    // one must arrive complete, PlaySound has to wait for its clip.
    for (const auto& [name, recipe] : DefaultSoundRecipes()) audio.PlaySound(name);
    ASSERT_EQ(device.played.size(), DefaultSoundRecipes().size());
    for (const auto& [name, samples] : device.played) {
        SCOPED_TRACE(name);
        // The expected size is computed at 22050, the rate given to LoadDefaultClips, because the
        // number of samples depends on the rate.
        EXPECT_EQ(samples, Synthesize(name, DefaultSoundRecipes().at(name), 22050).samples.size());
    }
    EXPECT_EQ(audio.synthesisedClipCount(), audio.clipCount());
}

// Asked for before its clip is ready, music starts on a later frame instead of holding this one;
// stopped or switched off meanwhile, it never starts.
TEST(DefaultClipsTest, MusicWaitingForItsClipStartsWhenReadyUnlessStopped) {
    // Counts the starts of the background music that came with samples, so a start without any
    // would not pass as playing.
    auto played = [](const SampleCountingBackend& device) {
        int n = 0;
        for (const auto& [name, samples] : device.played) n += name == "background" && samples > 0;
        return n;
    };
    {
        auto backend = std::make_unique<SampleCountingBackend>(true);
        SampleCountingBackend& device = *backend;
        AudioSystem audio(std::move(backend));
        audio.LoadDefaultClips();
        audio.PlayMusic("background");
        // Music that is still waiting for its clip already reports as playing.
        EXPECT_TRUE(audio.musicPlaying());
        ASSERT_NE(audio.FindClip("background"), nullptr);  // waits for the worker
        // Music that was waiting starts in Update. The second call checks that it is not started
        // again on the next frame.
        audio.Update();
        audio.Update();
        EXPECT_EQ(played(device), 1);
    }
    for (bool switchedOff : {false, true}) {
        SCOPED_TRACE(switchedOff);
        auto backend = std::make_unique<SampleCountingBackend>(true);
        SampleCountingBackend& device = *backend;
        AudioSystem audio(std::move(backend));
        audio.LoadDefaultClips();
        audio.PlayMusic("background");
        // The worker may already have finished the clip when PlayMusic was called, so the count
        // can be 0 or 1 here. The test therefore asks that it does not grow, not that it is 0.
        const int before = played(device);
        if (switchedOff) audio.SetMusicEnabled(false);
        else audio.StopMusic();
        // Waiting for the clip makes sure that Update has something it could start. Without this
        // the check could pass merely because the clip was not ready.
        ASSERT_NE(audio.FindClip("background"), nullptr);
        audio.Update();
        EXPECT_EQ(played(device), before);
    }
}

TEST(DefaultClipsTest, AnAddedClipReplacesTheDefaultOfItsName) {
    // With a backend that needs samples, the worker may still be rendering the default "touch"
    // when the clip is added, and its result must not overwrite the added one. The total stays the
    // same because the name is replaced, not added.
    for (bool needsSamples : {false, true}) {
        SCOPED_TRACE(needsSamples);
        auto backend = std::make_unique<SampleCountingBackend>(needsSamples);
        SampleCountingBackend& device = *backend;
        AudioSystem audio(std::move(backend));
        audio.LoadDefaultClips(22050);
        audio.AddClip(Beep("touch"));
        audio.PlaySound("touch");
        EXPECT_EQ(audio.clipCount(), static_cast<int>(DefaultSoundRecipes().size()));
        EXPECT_EQ(device.played, (std::vector<std::pair<std::string, std::size_t>>{
                                     {"touch", Beep("touch").samples.size()}}));
    }
}

TEST(SoundSynthTest, NotesAndSynthesisAreExactAndRepeatable) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440);
    EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(NoteFrequency("F#5"), 739.99f, 0.01f);
    // A letter that is no note, or a note without an octave, gives frequency 0.
    EXPECT_FLOAT_EQ(NoteFrequency("H2"), 0);
    EXPECT_FLOAT_EQ(NoteFrequency("C"), 0);
    const SoundRecipe& shake = DefaultSoundRecipes().at("blockShake");
    // The clips get different names but the same recipe, so equal samples show that neither the
    // name nor an earlier run changes the result.
    EXPECT_EQ(Synthesize("a", shake).samples, Synthesize("b", shake).samples);
}

TEST(SoundSynthTest, AnEnvelopeShapesTheToneAndASweepRaisesThePitch) {
    SoundRecipe r;
    r.Add({Wave::Sine, 0, 0.5f, 200, 800, 1.0f, {0.1f, 0, 1, 0.1f}});
    AudioClip clip = Synthesize("sweep", r, 8000);
    // The tone lasts 0.5 s and its release adds 0.1 s; 0.6 s at 8000 samples per second is 4800,
    // plus one closing sample.
    EXPECT_EQ(clip.samples.size(), 4801u);
    // Counts sign changes between neighbouring samples, which measures the pitch without a
    // frequency analysis. Starting at from + 1 keeps the index i - 1 inside the range.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
        return n;
    };
    // Both windows are 800 samples long, that is 0.1 s, so their counts compare directly. They lie
    // after the attack and before the release, near the low and the high end of the sweep.
    EXPECT_GT(crossings(3200, 4000), 2 * crossings(800, 1600));
    // Sample 10 is only 1.25 ms into an attack of 0.1 s, so the level must still be close to zero.
    EXPECT_LT(std::abs(clip.samples[10]), 2000) << "the attack starts from silence";
    EXPECT_EQ(clip.samples.back(), 0) << "the release ends in silence";
}

TEST(SdlMixerBackendTest, PlaysOnTheDummyDriver) {
    // The driver has to be chosen before the backend is opened, because SDL reads the variable
    // when its audio starts. The dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = OpenSdlMixerBackend();
    // A machine where SDL audio cannot be opened skips the test and reports the reason, so it does
    // not count as a failure.
    if (!opened) GTEST_SKIP() << "no SDL audio: " << opened.error();
    std::unique_ptr<AudioBackend> backend = std::move(opened).value();
    AudioClip clip = Beep("touch");
    backend->PlaySound(clip);
    backend->PlaySound(clip);
    backend->StopSounds();
    // The clip is a temporary that is gone after this statement, yet the music must still be
    // playing on the next line, so playback must not depend on the caller's object.
    backend->PlayMusic(Beep("background"));
    EXPECT_TRUE(backend->IsMusicPlaying());
    backend->StopMusic();
    EXPECT_FALSE(backend->IsMusicPlaying());
}

TEST(VibrateTest, IsALoggedNoOp) {
    LogCapture log;
    Vibrate();
    // Vibration does nothing on the desktop except leave a log entry, and that entry is all a test
    // can observe.
    EXPECT_TRUE(log.Contains("haptics"));
}

}  // namespace
