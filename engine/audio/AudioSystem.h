#pragma once
// The app's audio: clips by name (the game's clips are synthesised from recipes, on a worker
// thread for a device and only when asked for by a backend that records names), an effects
// player for overlapping one-shots and a looping music player, each with its own on/off
// switch. Without a device it plays into the silent backend.

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

class App;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    // Waits for clips still being synthesised.
    ~AudioSystem();

    // The app's audio service; created with the silent backend when none was set.
    static AudioSystem& For(App& app);

    void AddClip(AudioClip clip);
    // The clip with its samples (synthesised now if they are not ready yet), or nullptr.
    const AudioClip* FindClip(const std::string& name);
    // Makes every clip of the default recipes known by name (replacing clips of the same name).
    // A backend that needs samples gets them synthesised on a worker thread, in recipe order;
    // a clip played before its turn waits for it. The silent backend gets none synthesised.
    void LoadDefaultClips(int sampleRate = 44100);
    // Clips known by name, synthesised or not.
    int clipCount() const;
    // Clips whose samples exist (added, or synthesised and collected).
    int synthesisedClipCount() const { return static_cast<int>(_clips.size()); }

    // Ignored while sounds are off; unknown names are logged once each.
    void PlaySound(const std::string& clip);
    void StopSounds();
    // Starts the clip from its beginning, looping; ignored while music is off. A clip the worker
    // is still synthesising starts once it is ready (see Update) rather than holding the frame.
    void PlayMusic(const std::string& clip);
    void StopMusic();
    // Playing, or waiting for its clip to be synthesised.
    bool musicPlaying() const { return _backend->IsMusicPlaying() || !_waitingMusic.empty(); }
    // Once a frame: starts the music that waits for its clip when the clip has become ready.
    void Update();

    bool soundEnabled() const { return _soundOn; }
    // Gates later sounds only: a tap sound played just before switching off still finishes.
    void SetSoundEnabled(bool on);
    bool musicEnabled() const { return _musicOn; }
    // Turning music off stops it; turning it on does not start it.
    void SetMusicEnabled(bool on);

    AudioBackend& backend() { return *_backend; }

private:
    struct Recipe {
        const SoundRecipe* recipe;  // one of DefaultSoundRecipes(), which lives for the process
        int sampleRate;
    };

    const AudioClip* Lookup(const std::string& name);
    // The clip with samples: collected from the worker, or synthesised here; nullptr if unknown.
    const AudioClip* Resolve(const std::string& name);
    void Forget(const std::string& name);
    // True while the worker has yet to finish the clip a device needs.
    bool StillSynthesising(const std::string& name) const;

    std::unique_ptr<AudioBackend> _backend;
    std::map<std::string, AudioClip> _clips;
    std::map<std::string, Recipe> _recipes;                          // known, not synthesised
    std::map<std::string, std::shared_future<AudioClip>> _inFlight;  // on the worker
    std::future<void> _worker;
    AudioClip _named;  // what a backend without samples is handed: the name alone
    std::string _waitingMusic;
    std::map<std::string, bool> _reportedMissing;
    bool _soundOn = true, _musicOn = true;
};

// Vibration: this platform has no haptics; the call is logged and does nothing.
void Vibrate();

}  // namespace engine
