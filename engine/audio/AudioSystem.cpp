/*
 * Plays sounds and music by name, synthesising clips from recipes when the backend needs samples.
 * A name moves from _recipes, perhaps through _inFlight while the worker makes it, to _clips,
 * where Resolve leaves the finished clip. PlaySound and PlayMusic go through Lookup to the
 * backend. Music that is not ready waits in _waitingMusic until Update starts it, so Update has to
 * be called regularly.
 */
#include "engine/audio/AudioSystem.h"

#include <chrono>
#include <utility>
#include <vector>

#include "engine/audio/SoundRecipes.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    if (_worker.valid()) _worker.wait();
}

AudioSystem& AudioSystem::For(App& app) {
    if (auto* audio = app.GetService<AudioSystem>()) return *audio;
    auto created = std::make_shared<AudioSystem>(std::make_unique<SilentAudioBackend>());
    app.SetService(created);
    return *created;
}

// Clearing all three maps keeps a name in at most one of them; clipCount relies on this when it
// adds their sizes.
void AudioSystem::Forget(const std::string& name) {
    _clips.erase(name);
    _recipes.erase(name);
    _inFlight.erase(name);
}

void AudioSystem::AddClip(AudioClip clip) {
    std::string name = clip.name;
    Forget(name);
    _clips[name] = std::move(clip);
}

int AudioSystem::clipCount() const {
    return static_cast<int>(_clips.size() + _recipes.size() + _inFlight.size());
}

const AudioClip* AudioSystem::FindClip(const std::string& name) { return Resolve(name); }

const AudioClip* AudioSystem::Resolve(const std::string& name) {
    if (auto it = _clips.find(name); it != _clips.end()) return &it->second;
    if (auto it = _inFlight.find(name); it != _inFlight.end()) {
        // Blocks until the worker has finished this clip.
        AudioClip clip = it->second.get();
        _inFlight.erase(it);
        return &(_clips[name] = std::move(clip));
    }
    if (auto it = _recipes.find(name); it != _recipes.end()) {
        AudioClip clip = Synthesize(name, *it->second.recipe, it->second.sampleRate);
        _recipes.erase(it);
        return &(_clips[name] = std::move(clip));
    }
    return nullptr;
}

void AudioSystem::LoadDefaultClips(int sampleRate) {
    // A worker still synthesising an earlier call's clips finishes first: its results are dropped.
    if (_worker.valid()) _worker.wait();
    for (const auto& [name, recipe] : DefaultSoundRecipes()) {
        Forget(name);
        // Only the recipe's address is kept, so the table must outlive these entries and the
        // worker's jobs.
        _recipes[name] = {&recipe, sampleRate};
    }
    if (!_backend->NeedsSamples()) return;

    struct Job {
        std::string name;
        Recipe recipe;
        std::promise<AudioClip> done;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const auto& [name, recipe] : _recipes) jobs->push_back({name, recipe, {}});
    _recipes.clear();
    for (Job& job : *jobs) _inFlight[job.name] = job.done.get_future().share();
    // The worker touches only the jobs, never the maps, so the maps need no lock. Each clip has
    // its own promise and can be used before the whole batch is done.
    _worker = std::async(std::launch::async, [jobs] {
        for (Job& job : *jobs) job.done.set_value(Synthesize(job.name, *job.recipe.recipe, job.recipe.sampleRate));
    });
}

const AudioClip* AudioSystem::Lookup(const std::string& name) {
    const AudioClip* clip = nullptr;
    if (_backend->NeedsSamples() || _clips.count(name)) {
        clip = Resolve(name);
    } else if (_recipes.count(name) || _inFlight.count(name)) {
        _named.name = name;
        clip = &_named;
    }
    if (!clip && !_reportedMissing[name]) {
        _reportedMissing[name] = true;
        Log::Warning("No audio clip named {0}.", name);
    }
    return clip;
}

void AudioSystem::PlaySound(const std::string& name) {
    if (!_soundOn) return;
    // Unlike music, an effect still being synthesised is waited for here.
    if (const AudioClip* clip = Lookup(name)) _backend->PlaySound(*clip);
}

void AudioSystem::StopSounds() { _backend->StopSounds(); }

bool AudioSystem::StillSynthesising(const std::string& name) const {
    auto it = _inFlight.find(name);
    return it != _inFlight.end() && _backend->NeedsSamples() &&
           it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void AudioSystem::PlayMusic(const std::string& name) {
    if (!_musicOn) return;
    // The latest request wins: a track still waiting is dropped.
    _waitingMusic.clear();
    if (StillSynthesising(name)) {
        _waitingMusic = name;
        return;
    }
    if (const AudioClip* clip = Lookup(name)) _backend->PlayMusic(*clip);
}

void AudioSystem::StopMusic() {
    _waitingMusic.clear();
    _backend->StopMusic();
}

void AudioSystem::Update() {
    if (_waitingMusic.empty() || StillSynthesising(_waitingMusic)) return;
    // The exchange passes a separate string; PlayMusic clears _waitingMusic first and would
    // otherwise wipe its own argument.
    PlayMusic(std::exchange(_waitingMusic, {}));
}

void AudioSystem::SetSoundEnabled(bool on) { _soundOn = on; }

void AudioSystem::SetMusicEnabled(bool on) {
    // Turning music off also drops a waiting track. Turning it on starts nothing until PlayMusic
    // is called again.
    if (_musicOn && !on) StopMusic();
    _musicOn = on;
}

void Vibrate() { Log::Info("Vibrate requested; this platform has no haptics."); }

}  // namespace engine
