#include "src/shell/audio/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "src/progression/save/EventManager.h"
#include "src/puzzle/board/GameManager.h"

namespace KelvadoPuzzle {

engine::AudioSystem& AudioManager::Audio() const { return engine::AudioSystem::For(app()); }

void AudioManager::Awake() {
    Singleton<AudioManager>::Awake();
    if (!IsTheInstance()) return;
    // The clips are synthesised once per process, by whoever needs them first.
    if (Audio().clipCount() == 0) Audio().LoadDefaultClips();
}

// A second instance (a scene loaded again) is on its way out: it must not touch the music.
void AudioManager::OnEnable() {
    if (!IsTheInstance()) return;
    _musicSetting = EventManager::ChangeMusicSetting.Subscribe(*this, [this] { ChangeMusicSetting(); });
}

void AudioManager::Start() {
    if (IsTheInstance()) ChangeMusicSetting();
}

void AudioManager::OnDisable() { _musicSetting.Disconnect(); }

void AudioManager::OnDestroy() { Singleton<AudioManager>::OnDestroy(); }

void AudioManager::PlaySFX(std::string_view clip) {
    if (!GameManager::IsSoundEnable()) return;
    Audio().PlaySound(std::string(clip));
}

void AudioManager::StopSFX() { Audio().StopSounds(); }

void AudioManager::ChangeMusicSetting() {
    if (!GameManager::IsMusicEnable()) {
        Audio().StopMusic();
        return;
    }
    Audio().PlayMusic(background);
}

void AudioManager::Play(std::string_view clip) {
    if (AudioManager* instance = Instance()) instance->PlaySFX(clip);
}

}  // namespace KelvadoPuzzle
