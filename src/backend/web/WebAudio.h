// Web Audio playback of the audio model: the same synthesised clips as the
// desktop, handed to the page once, and each frame the sources' starts, stops,
// volumes and the global pause. The page unlocks sound at the first touch,
// click or key, as browsers require.
#pragma once

#include <cstdint>
#include <map>
#include <set>

class AudioClip;
class AudioSource;

class WebAudio {
public:
    static constexpr int kRate = 44100;

    void Sync();

private:
    struct Playing {
        int channel = 0;
        uint64_t playCount = 0;
        bool playing = false;
    };
    void EnsureClip(const AudioClip* clip);

    std::map<const AudioSource*, Playing> sources_;
    std::set<const AudioClip*> clips_;
    int nextChannel_ = 1;
    bool paused_ = false;
};
