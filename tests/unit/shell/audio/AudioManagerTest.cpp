/*
 * Checks how sound effects, music and the settings toggles follow the stored sound, music and
 * vibration settings, by reading what the audio service recorded. Effects look at their setting
 * when they are played, whereas running music reacts only when ChangeMusicSetting is raised. The
 * toggles tie the two together: a press writes the setting, and every set of toggles on screen
 * shows the result. One audio manager is live at a time, created by the fixture after the app, and
 * the toggle tests build on that same fixture because a press also plays a click.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/core/ButtonScaler.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/audio/SettingTogglesManager.h"
#include "tests/unit/progression/lives/ProgressionTestApp.h"

namespace KelvadoPuzzle {
namespace {

using engine::AudioRecord;
using testing::ProgressionTestApp;

class AudioManagerTest : public ::testing::Test {
protected:
    ProgressionTestApp t;
    AudioManager* audio = nullptr;

    void SetUp() override {
        audio = &engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
        t.Step();  // first frame: the music follows the setting
    }
};

// The counts run from the start of the test, so blockMatch stays at 1 only if the second call,
// made with sound off, left no record. PlaySFX with a clip and Play with a name must both obey the
// setting.
TEST_F(AudioManagerTest, EffectsPlayOnlyWhileSoundIsOn) {
    audio->PlaySFX(audio->blockMatch);
    GameManager::SetIsSoundEnable(false);
    audio->PlaySFX(audio->blockMatch);
    AudioManager::Play("touch");
    EXPECT_EQ(t.Audio().SoundCount("blockMatch"), 1);
    EXPECT_EQ(t.Audio().SoundCount("touch"), 0);
    GameManager::SetIsSoundEnable(true);
    AudioManager::Play("touch");
    EXPECT_EQ(t.Audio().SoundCount("touch"), 1);
    audio->StopSFX();
    EXPECT_EQ(t.Audio().records().back().kind, AudioRecord::Kind::SoundsStopped);
}

TEST_F(AudioManagerTest, MusicStartsAtTheFirstFrameAndFollowsTheSetting) {
    EXPECT_EQ(t.Audio().currentMusic(), "background");
    GameManager::SetIsMusicEnable(false);
    // Writing the setting does not touch music that is already playing; the event makes the
    // manager read it again.
    EventManager::ChangeMusicSetting.Raise();
    EXPECT_FALSE(t.Audio().IsMusicPlaying());
    // Emptied so that the comparison below proves switching on causes exactly one record, the
    // start of the background track.
    t.Audio().ClearRecords();
    GameManager::SetIsMusicEnable(true);
    EventManager::ChangeMusicSetting.Raise();
    EXPECT_EQ(t.Audio().records(), (std::vector<AudioRecord>{{AudioRecord::Kind::Music, "background"}}));
}

TEST_F(AudioManagerTest, ALaterInstanceRemovesItselfWithoutTouchingTheMusic) {
    t.Audio().ClearRecords();
    auto& second = engine::GameObject::Create("AudioManager2");
    second.AddComponent<AudioManager>();
    // The frames give the second manager the chance to start its own music, which the empty record
    // list then rules out.
    t.Step(2);
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_TRUE(t.Audio().records().empty());
    // Raising the event shows who is still listening: two live managers would leave two records.
    EventManager::ChangeMusicSetting.Raise();
    EXPECT_EQ(t.Audio().records().size(), 1u);  // only the first instance answers
}

TEST_F(AudioManagerTest, MusicStaysOffAtStartWhenItWasSwitchedOff) {
    t.Audio().ClearRecords();
    GameManager::SetIsMusicEnable(false);
    // The fixture's manager has already started with music on. It has to be gone, with a frame
    // passed, before a new one is made; otherwise the new one would remove itself as a later
    // instance and its start-up would not be tested.
    engine::Destroy(audio->gameObject());
    t.Step();
    engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
    t.Step();
    EXPECT_FALSE(t.Audio().IsMusicPlaying());
}

class SettingTogglesTest : public AudioManagerTest {
protected:
    // In each pair the "on" object is visible while the setting is on, and pressing it switches
    // the setting off; the "off" object does the reverse.
    struct Toggles {
        SettingTogglesManager* manager;
        engine::GameObject *musicOn, *musicOff, *soundOn, *soundOff, *vibrateOn, *vibrateOff;
    };

    Toggles Make(const char* name) {
        // The manager is added before its buttons exist and its pairs are filled in, so everything
        // is assembled within one build scope. The scope closes on return, and the tests read the
        // right toggles straight after Make without stepping a frame.
        engine::App::BuildScope build(t.app);
        auto& root = engine::GameObject::CreateWith<engine::RectTransform>(name);
        auto button = [&](const char* n) -> engine::GameObject& {
            auto& go = engine::GameObject::CreateWith<engine::RectTransform>(n, &root.transform());
            go.AddComponent<engine::Button>();
            return go;
        };
        Toggles toggles{&root.AddComponent<SettingTogglesManager>(), &button("MusicOn"), &button("MusicOff"),
                        &button("SoundOn"), &button("SoundOff"), &button("VibrateOn"), &button("VibrateOff")};
        // Each pair is ordered on first, then off; swapped entries would show the opposite of the
        // setting.
        toggles.manager->musicToggleSprites = {toggles.musicOn, toggles.musicOff};
        toggles.manager->soundToggleSprites = {toggles.soundOn, toggles.soundOff};
        toggles.manager->vibrateToggleSprites = {toggles.vibrateOn, toggles.vibrateOff};
        return toggles;
    }
};

TEST_F(SettingTogglesTest, TurningSoundOffStillClicksAndSilencesLaterEffects) {
    Toggles toggles = Make("Settings");
    EXPECT_TRUE(toggles.soundOn->activeSelf());
    EXPECT_FALSE(toggles.soundOff->activeSelf());
    // Make adds only a Button, so the scaler found here was put there by the manager.
    EXPECT_NE(toggles.soundOn->GetComponent<ButtonScaler>(), nullptr);

    toggles.soundOn->GetComponent<engine::Button>()->Press();
    // The click is heard although this very press turns sound off, so it has to be played before
    // the new setting takes effect.
    EXPECT_EQ(t.Audio().SoundCount("touch"), 1);
    EXPECT_FALSE(GameManager::IsSoundEnable());
    EXPECT_FALSE(toggles.soundOn->activeSelf());
    EXPECT_TRUE(toggles.soundOff->activeSelf());
    audio->PlaySFX(audio->blockMove);
    EXPECT_EQ(t.Audio().SoundCount("blockMove"), 0);
    // One press must report one change, under this exact reason.
    EXPECT_EQ(t.dirtyReasons, std::vector<std::string>{"sound_setting_changed"});
}

TEST_F(SettingTogglesTest, MusicToggleStopsAndRestartsTheMusicAndEverySetAgrees) {
    Toggles first = Make("Settings");
    Toggles second = Make("LevelSettings");
    first.musicOn->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(t.Audio().IsMusicPlaying());
    // The second set was neither pressed nor switched off and on, so it must have followed the
    // change made through the first.
    EXPECT_TRUE(second.musicOff->activeSelf());
    EXPECT_FALSE(second.musicOn->activeSelf());

    t.Audio().ClearRecords();
    second.musicOff->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(t.Audio().records().back(), (AudioRecord{AudioRecord::Kind::Music, "background"}));
    EXPECT_TRUE(first.musicOn->activeSelf());

    first.vibrateOn->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(GameManager::IsVibrateEnable());
    EXPECT_TRUE(second.vibrateOff->activeSelf());
}

TEST_F(SettingTogglesTest, ASettingWrittenElsewhereShowsWhenTheTogglesAreNextEnabled) {
    Toggles toggles = Make("Settings");
    GameManager::SetIsSoundEnable(false);
    // The setter alone does not redraw the toggles: they show the old state until the manager is
    // enabled again, which is when it reads the settings anew.
    EXPECT_TRUE(toggles.soundOn->activeSelf());
    toggles.manager->gameObject().SetActive(false);
    toggles.manager->gameObject().SetActive(true);
    EXPECT_FALSE(toggles.soundOn->activeSelf());
    EXPECT_TRUE(toggles.soundOff->activeSelf());
}

}  // namespace
}  // namespace KelvadoPuzzle
