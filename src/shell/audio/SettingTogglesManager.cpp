/*
 * Connects the three switches to the stored settings. A tap plays the touch sound, stores the
 * opposite value through GameManager and raises that setting's change event; the handlers of the
 * event then read the value back and swap the objects. Taps are wired once in Awake, while the
 * event subscriptions last from OnEnable to OnDisable.
 */
#include "src/shell/audio/SettingTogglesManager.h"

#include "engine/ui/Button.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"
#include "src/shell/audio/AudioManager.h"
#include "src/shell/core/CoreExtensions.h"

namespace KelvadoPuzzle {

namespace {

// The tap sound plays with the setting as it was, so switching sound off still clicks.
void PlayTouch() {
    // PlaySFX checks the sound setting itself, so here just a missing instance needs handling.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(audio->touch);
}

}  // namespace

void SettingTogglesManager::Awake() {
    Wire(musicToggleSprites, &SettingTogglesManager::OnClickMusic);
    Wire(soundToggleSprites, &SettingTogglesManager::OnClickSound);
    Wire(vibrateToggleSprites, &SettingTogglesManager::OnClickVibrate);
}

// Both objects of a pair get the same handler, because the visible one changes with each flip.
// Empty slots and objects without a Button are skipped.
void SettingTogglesManager::Wire(TogglePair& pair, void (SettingTogglesManager::*onClick)()) {
    for (auto& object : pair) {
        if (!object) continue;
        auto* button = object->GetComponent<engine::Button>();
        if (!button) continue;
        button->onClick.SetListener("SettingToggles", [this, onClick] { (this->*onClick)(); });
        CoreExtensions::AddScaler(button, ButtonShape::Round);
    }
}

void SettingTogglesManager::OnEnable() {
    _music = EventManager::ChangeMusicSetting.Subscribe(*this, [this] { UpdateMusicUI(); });
    _sound = EventManager::ChangeSoundSetting.Subscribe(*this, [this] { UpdateSoundUI(); });
    _vibrate = EventManager::ChangeVibrateSetting.Subscribe(*this, [this] { UpdateVibrateUI(); });
    // Changes raised while this component was disabled were missed, so the current values are
    // drawn now.
    UpdateMusicUI();
    UpdateSoundUI();
    UpdateVibrateUI();
}

void SettingTogglesManager::OnDisable() {
    _music.Disconnect();
    _sound.Disconnect();
    _vibrate.Disconnect();
}

void SettingTogglesManager::Show(TogglePair& pair, bool on) {
    // Either slot may be empty, and the other still follows the setting.
    if (pair[0]) pair[0]->SetActive(on);
    if (pair[1]) pair[1]->SetActive(!on);
}

void SettingTogglesManager::UpdateMusicUI() { Show(musicToggleSprites, GameManager::IsMusicEnable()); }
void SettingTogglesManager::UpdateSoundUI() { Show(soundToggleSprites, GameManager::IsSoundEnable()); }
void SettingTogglesManager::UpdateVibrateUI() { Show(vibrateToggleSprites, GameManager::IsVibrateEnable()); }

void SettingTogglesManager::OnClickMusic() {
    PlayTouch();
    GameManager::SetIsMusicEnable(!GameManager::IsMusicEnable());
    // Raised after the value is stored, since the listeners read it from GameManager; AudioManager
    // starts or stops the music on this event.
    EventManager::ChangeMusicSetting.Raise();
}

void SettingTogglesManager::OnClickSound() {
    // Switching sound on is silent, as the setting is still off at this point.
    PlayTouch();
    GameManager::SetIsSoundEnable(!GameManager::IsSoundEnable());
    EventManager::ChangeSoundSetting.Raise();
}

void SettingTogglesManager::OnClickVibrate() {
    PlayTouch();
    GameManager::SetIsVibrateEnable(!GameManager::IsVibrateEnable());
    EventManager::ChangeVibrateSetting.Raise();
}

}  // namespace KelvadoPuzzle
