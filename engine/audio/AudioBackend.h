#pragma once
// Where sound goes: an SDL_mixer device, or the silent backend for headless runs and tests,
// which keeps a record of what was played.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A one-shot on the effects player; several may overlap.
    virtual void PlaySound(const AudioClip& clip) = 0;
    // Stops every sound on the effects player.
    virtual void StopSounds() = 0;
    // Plays a clip on the music player from its start, looping, replacing what played there.
    virtual void PlayMusic(const AudioClip& clip) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    // False for a backend that never plays samples (it only records clip names): the audio
    // system then synthesises nothing for it.
    virtual bool NeedsSamples() const { return true; }
};

struct AudioRecord {
    enum class Kind { Sound, SoundsStopped, Music, MusicStopped };
    Kind kind;
    std::string clip;
    bool operator==(const AudioRecord&) const = default;
};

class SilentAudioBackend final : public AudioBackend {
public:
    void PlaySound(const AudioClip& clip) override { _records.push_back({AudioRecord::Kind::Sound, clip.name}); }
    void StopSounds() override { _records.push_back({AudioRecord::Kind::SoundsStopped, {}}); }
    void PlayMusic(const AudioClip& clip) override {
        _music = clip.name;
        _records.push_back({AudioRecord::Kind::Music, clip.name});
    }
    void StopMusic() override {
        _music.clear();
        _records.push_back({AudioRecord::Kind::MusicStopped, {}});
    }
    bool IsMusicPlaying() const override { return !_music.empty(); }
    bool NeedsSamples() const override { return false; }

    const std::vector<AudioRecord>& records() const { return _records; }
    const std::string& currentMusic() const { return _music; }
    int SoundCount(const std::string& clip) const {
        int n = 0;
        for (const auto& r : _records) n += r.kind == AudioRecord::Kind::Sound && r.clip == clip;
        return n;
    }
    void ClearRecords() { _records.clear(); }

private:
    std::vector<AudioRecord> _records;
    std::string _music;
};

// Opens the default audio device through SDL_mixer; fails with the reason when there is none.
Result<std::unique_ptr<AudioBackend>> OpenSdlMixerBackend();

}  // namespace engine
