#include "engine/audio/AudioSystem.h"

#include "engine/audio/SoundRecipes.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem& AudioSystem::For(App& app) {
    if (auto* audio = app.GetService<AudioSystem>()) return *audio;
    auto created = std::make_shared<AudioSystem>(std::make_unique<SilentAudioBackend>());
    app.SetService(created);
    return *created;
}

void AudioSystem::AddClip(AudioClip clip) {
    std::string name = clip.name;
    _clips[name] = std::move(clip);
}

const AudioClip* AudioSystem::FindClip(const std::string& name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

void AudioSystem::LoadDefaultClips(int sampleRate) {
    for (const auto& [name, recipe] : DefaultSoundRecipes()) AddClip(Synthesize(name, recipe, sampleRate));
}

const AudioClip* AudioSystem::Lookup(const std::string& name) {
    const AudioClip* clip = FindClip(name);
    if (!clip && !_reportedMissing[name]) {
        _reportedMissing[name] = true;
        Log::Warning("No audio clip named {0}.", name);
    }
    return clip;
}

void AudioSystem::PlaySound(const std::string& name) {
    if (!_soundOn) return;
    if (const AudioClip* clip = Lookup(name)) _backend->PlaySound(*clip);
}

void AudioSystem::StopSounds() { _backend->StopSounds(); }

void AudioSystem::PlayMusic(const std::string& name) {
    if (!_musicOn) return;
    if (const AudioClip* clip = Lookup(name)) _backend->PlayMusic(*clip);
}

void AudioSystem::StopMusic() { _backend->StopMusic(); }

void AudioSystem::SetSoundEnabled(bool on) { _soundOn = on; }

void AudioSystem::SetMusicEnabled(bool on) {
    if (_musicOn && !on) _backend->StopMusic();
    _musicOn = on;
}

void Vibrate() { Log::Info("Vibrate requested; this platform has no haptics."); }

}  // namespace engine
