#pragma once
// The app's audio: clips by name (the game's clips are synthesised from recipes at start-up),
// an effects player for overlapping one-shots and a looping music player, each with its own
// on/off switch. Without a device it plays into the silent backend.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class App;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    // The app's audio service; created with the silent backend when none was set.
    static AudioSystem& For(App& app);

    void AddClip(AudioClip clip);
    const AudioClip* FindClip(const std::string& name) const;
    // Synthesises every clip of the default recipes (replacing clips of the same name).
    void LoadDefaultClips(int sampleRate = 44100);
    int clipCount() const { return static_cast<int>(_clips.size()); }

    // Ignored while sounds are off; unknown names are logged once each.
    void PlaySound(const std::string& clip);
    void StopSounds();
    // Starts the clip from its beginning, looping; ignored while music is off.
    void PlayMusic(const std::string& clip);
    void StopMusic();
    bool musicPlaying() const { return _backend->IsMusicPlaying(); }

    bool soundEnabled() const { return _soundOn; }
    // Gates later sounds only: a tap sound played just before switching off still finishes.
    void SetSoundEnabled(bool on);
    bool musicEnabled() const { return _musicOn; }
    // Turning music off stops it; turning it on does not start it.
    void SetMusicEnabled(bool on);

    AudioBackend& backend() { return *_backend; }

private:
    const AudioClip* Lookup(const std::string& name);

    std::unique_ptr<AudioBackend> _backend;
    std::map<std::string, AudioClip> _clips;
    std::map<std::string, bool> _reportedMissing;
    bool _soundOn = true, _musicOn = true;
};

// Vibration: this platform has no haptics; the call is logged and does nothing.
void Vibrate();

}  // namespace engine
