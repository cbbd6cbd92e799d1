// Audio model to Web Audio, mirroring the desktop mixer's rules.
#include "backend/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "backend/AudioSynth.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace {

// clang-format off
EM_JS(void, vf_audio_clip, (const char* name, const int16_t* pcm, int frames, int rate), {
    Module.vfAudio.addClip(UTF8ToString(name), HEAP16.subarray(pcm >> 1, (pcm >> 1) + frames * 2), frames, rate);
});
EM_JS(void, vf_audio_play, (int channel, const char* name, int loop, double volume, int paused), {
    Module.vfAudio.play(channel, UTF8ToString(name), !!loop, volume, !!paused);
});
EM_JS(void, vf_audio_stop, (int channel), { Module.vfAudio.stop(channel); });
EM_JS(void, vf_audio_volume, (int channel, double volume), { Module.vfAudio.volume(channel, volume); });
EM_JS(void, vf_audio_pause, (int paused), { Module.vfAudio.pause(!!paused); });
// clang-format on

}  // namespace

void WebAudio::EnsureClip(const AudioClip* clip) {
    // The insert is both test and mark: each clip pointer is synthesised and sent once, and later
    // calls return here.
    if (!clip || !clips_.insert(clip).second) return;
    const std::vector<int16_t> pcm = AudioSynth::Clip(clip->name(), kRate);
    if (!AudioSynth::IsKnownClip(clip->name())) Log::Info("sound \"" + clip->name() + "\" is a plain beep");
    // The samples are interleaved stereo, so 88200 values are 44100 frames, one second at kRate.
    // The page sees a view of pcm, which is freed on return, so it must take its copy during the
    // call.
    vf_audio_clip(clip->name().c_str(), pcm.data(), static_cast<int>(pcm.size() / 2), kRate);
}

void WebAudio::Sync() {
    const bool pause = AudioListener::pause();
    const auto& live = AudioSystem::Sources();
    const std::set<const AudioSource*> liveSet(live.begin(), live.end());

    // Sources that are gone are stopped first. Their pointers may dangle, so they are only
    // compared as addresses, never dereferenced.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (!liveSet.count(it->first)) {
            vf_audio_stop(it->second.channel);
            it = sources_.erase(it);
        } else {
            ++it;
        }
    }
    for (const AudioSource* src : live) {
        auto [it, added] = sources_.try_emplace(src);
        Playing& p = it->second;
        if (added) p.channel = nextChannel_++;
        const double volume = AudioSystem::EffectiveVolume(*src);
        // The play count reveals a Play on a source that was already playing: a move from 3 to 4
        // starts the clip again, where isPlaying alone would show no change.
        const bool restarted = src->playCount() != p.playCount;
        if (src->isPlaying() && restarted && src->clip) {
            EnsureClip(src->clip);
            vf_audio_play(p.channel, src->clip->name().c_str(), src->loop ? 1 : 0, volume, pause ? 1 : 0);
        } else if (!src->isPlaying() && p.playing) {
            vf_audio_stop(p.channel);
        } else if (p.playing) {
            vf_audio_volume(p.channel, volume);
        }
        // Recorded after the branches above, which compare against the previous frame's values.
        p.playCount = src->playCount();
        p.playing = src->isPlaying();
    }
    // The page hears of the global pause only when it changes; a clip started this frame was
    // already given the current state.
    if (pause != paused_) {
        vf_audio_pause(pause ? 1 : 0);
        paused_ = pause;
    }
}
