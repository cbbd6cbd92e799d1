// Sound for the SDL front end: SDL_mixer plays what the game's audio sources
// do. Each live source gets its own channel; once per frame Sync() starts the
// sources that were played since (looping if asked), halts the stopped and
// the destroyed ones, applies volumes and the global pause. Without an audio
// device the game carries on silently.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioSource;

class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and makes the clips; false (logged once) when there is
    // no device, after which Sync does nothing.
    bool Open();
    void Sync();
    void Close();
    // The mixer channel a live source plays on (-1: none yet).
    int ChannelOf(const AudioSource* source) const;

private:
    struct Playing {
        int channel = -1;
        uint64_t playCount = 0;
        bool playing = false;
        const AudioClip* clip = nullptr;
    };
    struct Chunk {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const AudioClip* clip);
    int FreeChannel();

    bool open_ = false;
    int rate_ = 44100;
    bool paused_ = false;
    std::map<const AudioSource*, Playing> sources_;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    std::vector<bool> channelBusy_;
};
