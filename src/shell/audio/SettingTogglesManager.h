#pragma once
// The sound, music and vibration switches of a settings screen: each switch is a pair of
// objects, [0] shown while the setting is on and [1] while it is off, and tapping either
// flips the setting. Every switch set on screen follows the change events, so they agree.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace KelvadoPuzzle {

class SettingTogglesManager : public engine::Component {
public:
    using TogglePair = std::array<engine::Ref<engine::GameObject>, 2>;

    TogglePair musicToggleSprites, soundToggleSprites, vibrateToggleSprites;

    void OnClickMusic();
    void OnClickSound();
    void OnClickVibrate();
    void UpdateMusicUI();
    void UpdateSoundUI();
    void UpdateVibrateUI();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Wire(TogglePair& pair, void (SettingTogglesManager::*onClick)());
    static void Show(TogglePair& pair, bool on);

    engine::Connection _music, _sound, _vibrate;
};

}  // namespace KelvadoPuzzle
