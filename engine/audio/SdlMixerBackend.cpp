/*
 * Plays synthesised clips through SDL_mixer. A clip is wrapped as a WAV in memory, loaded into a
 * Mix_Chunk and cached by name; effects and music then both play as chunks on mixer channels.
 * Channel 0 is kept for music and the other channels form one group for effects, so stopping the
 * effects leaves the music running. The opening function sets up the device and this channel
 * layout before it creates the backend, whose destructor undoes the setup.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;
constexpr int kEffectsGroup = 1;

// A mono 16-bit WAV in memory, so SDL_mixer converts it to whatever the device opened with.
std::vector<Uint8> ToWav(const AudioClip& clip) {
    // Two bytes per sample: 1000 samples give 2000 data bytes, a 2044-byte buffer and a RIFF size
    // field of 2036.
    const auto dataBytes = static_cast<Uint32>(clip.samples.size() * 2);
    std::vector<Uint8> w(44 + dataBytes);
    std::size_t at = 0;
    auto tag = [&](const char* four) { std::memcpy(&w[at], four, 4); at += 4; };
    // Writes the low byte first whatever the host's byte order: 0x1234 in two bytes becomes 0x34,
    // 0x12.
    auto put = [&](Uint32 x, int bytes) { for (int i = 0; i < bytes; ++i) w[at++] = static_cast<Uint8>(x >> (8 * i)); };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<Uint32>(clip.sampleRate), 4);
    put(static_cast<Uint32>(clip.sampleRate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::int16_t sample : clip.samples) put(static_cast<Uint16>(sample), 2);
    return w;
}

class SdlMixerBackend final : public AudioBackend {
public:
    ~SdlMixerBackend() override {
        // Playback stops before the chunks are freed, and the device closes after that, so the
        // mixer is not reading a chunk that goes away.
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : _chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    void PlaySound(const AudioClip& clip) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) {
            // Every effects channel is busy: the oldest sound makes room.
            Mix_HaltChannel(Mix_GroupOldest(kEffectsGroup));
            Mix_PlayChannel(-1, chunk, 0);
        }
    }
    void StopSounds() override { Mix_HaltGroup(kEffectsGroup); }
    void PlayMusic(const AudioClip& clip) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return;
        Mix_HaltChannel(kMusicChannel);
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
    void StopMusic() override { Mix_HaltChannel(kMusicChannel); }
    bool IsMusicPlaying() const override { return Mix_Playing(kMusicChannel) != 0; }

private:
    // A changed sample count is what marks a cached chunk as outdated. A failed load is cached as
    // null too, so it is not retried or logged again for the same name and count.
    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = _chunks.find(clip.name);
        if (it != _chunks.end() && _sizes[clip.name] == clip.samples.size()) return it->second;
        if (it != _chunks.end() && it->second) {
            Mix_HaltChannel(-1);  // a chunk may not be freed while it plays
            Mix_FreeChunk(it->second);
        }
        std::vector<Uint8> wav = ToWav(clip);
        // The stream reads from wav without copying it, so wav has to live until loading ends; the
        // final 1 lets SDL_mixer close the stream.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) Log::Warning("Cannot load clip {0}: {1}", clip.name, Mix_GetError());
        _chunks[clip.name] = chunk;
        _sizes[clip.name] = clip.samples.size();
        return chunk;
    }

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<std::string, std::size_t> _sizes;
};

}  // namespace

Result<std::unique_ptr<AudioBackend>> OpenSdlMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error(SDL_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error(error);
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music player
    // Channels 1 to 23 take effects, so the 24th overlapping one has to evict another.
    Mix_GroupChannels(1, kChannels - 1, kEffectsGroup);
    return std::unique_ptr<AudioBackend>(std::make_unique<SdlMixerBackend>());
}

}  // namespace engine
