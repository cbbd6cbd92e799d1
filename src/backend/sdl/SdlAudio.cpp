// SDL_mixer playback of the audio model.
#include "backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "backend/AudioSynth.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace {
// Mixer channels allocated at open; FreeChannel doubles the number when every one is taken.
constexpr int kChannels = 32;
}

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open() {
    // A second call while open changes nothing, so the device and the clip cache are set up once.
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    // No allowed changes: SDL converts to the device, our clips stay 16-bit stereo.
    if (Mix_OpenAudioDevice(rate_, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Error(std::string("no sound: ") + Mix_GetError());
        // Undoes the SDL_InitSubSystem above; open_ stays false, so Sync and Close return at once
        // and the game runs silent.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channelBusy_.assign(kChannels, false);
    open_ = true;
    // Make the known clips now, so the first spin does not stall on synthesis.
    for (const std::string& name : AudioSynth::KnownClips()) ChunkFor(AudioClip::Get(name));
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    // Halt before freeing: the mixer reads sample memory owned by chunks_ for as long as a channel
    // plays.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c->chunk);
    chunks_.clear();
    // Drops the channel numbers too, since Open marks every channel free again.
    sources_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip* clip) {
    if (!clip) return nullptr;
    // Clips are cached by address; a new entry starts empty and is synthesised once, on first use.
    auto& slot = chunks_[clip];
    if (!slot) {
        slot = std::make_unique<Chunk>();
        slot->pcm = AudioSynth::Clip(clip->name(), rate_);
        if (!AudioSynth::IsKnownClip(clip->name())) Log::Info("sound \"" + clip->name() + "\" is a plain beep");
        // Quick-loading copies nothing: the chunk points into slot->pcm, which must therefore stay
        // unchanged until the chunk is freed. The length is in bytes, so 1000 samples give 2000.
        slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->pcm.data()),
                                        static_cast<Uint32>(slot->pcm.size() * sizeof(int16_t)));
    }
    return slot->chunk;
}

int SdlAudio::ChannelOf(const AudioSource* source) const {
    auto it = sources_.find(source);
    return it == sources_.end() ? -1 : it->second.channel;
}

int SdlAudio::FreeChannel() {
    for (int i = 0; i < static_cast<int>(channelBusy_.size()); ++i) {
        if (!channelBusy_[static_cast<size_t>(i)]) {
            channelBusy_[static_cast<size_t>(i)] = true;
            return i;
        }
    }
    // More live sources than channels: grow.
    const int n = static_cast<int>(channelBusy_.size());
    // With 32 channels all busy this allocates 64, marks index 32 as taken and returns it;
    // channels already playing keep their numbers.
    Mix_AllocateChannels(n * 2);
    channelBusy_.resize(static_cast<size_t>(n) * 2, false);
    channelBusy_[static_cast<size_t>(n)] = true;
    return n;
}

void SdlAudio::Sync() {
    if (!open_) return;
    const bool pause = AudioListener::pause();
    const auto& live = AudioSystem::Sources();
    const std::set<const AudioSource*> liveSet(live.begin(), live.end());

    // Sources that are gone: silence and free their channels.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (!liveSet.count(it->first)) {
            if (it->second.channel >= 0) {
                Mix_HaltChannel(it->second.channel);
                channelBusy_[static_cast<size_t>(it->second.channel)] = false;
            }
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }

    for (const AudioSource* src : live) {
        auto it = sources_.try_emplace(src).first;
        Playing& p = it->second;
        if (p.channel < 0) p.channel = FreeChannel();
        // A changed play count reveals a new Play even when the source was already playing, so the
        // sound starts over on its own channel.
        const bool restarted = src->playCount() != p.playCount;
        if (src->isPlaying() && restarted) {
            if (Mix_Chunk* chunk = ChunkFor(src->clip)) {
                Mix_PlayChannel(p.channel, chunk, src->loop ? -1 : 0);
                // The pause at the end acts only when the listener's state changes, so a sound
                // started during a pause has to be held here.
                if (pause) Mix_Pause(p.channel);
            }
        } else if (!src->isPlaying() && p.playing) {
            Mix_HaltChannel(p.channel);
        }
        // Recorded even when no clip was found, so one Play is tried once and not on every frame.
        p.playCount = src->playCount();
        p.playing = src->isPlaying();
        p.clip = src->clip;
        // Set on every call, so volume changes reach sounds already playing; 0.5 becomes 64 of
        // 128.
        const int vol = static_cast<int>(std::lround(AudioSystem::EffectiveVolume(*src) * MIX_MAX_VOLUME));
        Mix_Volume(p.channel, vol);
    }

    if (pause != paused_) {
        if (pause) {
            Mix_Pause(-1);
        } else {
            Mix_Resume(-1);
        }
        paused_ = pause;
    }
}
