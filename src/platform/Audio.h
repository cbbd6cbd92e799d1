// Audio model: named clips, sources on scene objects, and the global pause.
// The SDL backend mixes what the live sources play; the headless backend and
// tests read the play log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"

class AudioClip {
public:
    const std::string& name() const { return name_; }
    // The clip called name (interned; the backend synthesises or loads it).
    static const AudioClip* Get(const std::string& name);

private:
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

enum class AudioRolloffMode { Logarithmic, Linear };

// Each source belongs to a group whose volume scales it: the player sets the
// music and the sound effects apart.
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
    bool playOnAwake = false;  // plays as soon as it is created (after its template is built)
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Bumped by every Play(), so a backend can tell a restart from a hold.
    uint64_t playCount() const { return playCount_; }

protected:
    void Awake() override;

private:
    bool playing_ = false;
    uint64_t playCount_ = 0;
};

class AudioListener {
public:
    static void SetPause(bool paused);
    static bool pause();
};

// Registry of live sources and the log of what was played.
class AudioSystem {
public:
    static const std::vector<AudioSource*>& Sources();
    // "play <clip>", "play <clip> loop" or "stop <clip>", in order.
    static const std::vector<std::string>& PlayLog();
    static void ClearPlayLog();
    // 0..1 (clamped); 1 for every group until set.
    static void SetGroupVolume(AudioGroup group, float volume);
    static float GroupVolume(AudioGroup group);
    // What a mixer plays the source at: its own volume times its group's.
    static float EffectiveVolume(const AudioSource& source);
    // Every group back to full volume (a fresh process).
    static void ResetGroupVolumes();

private:
    friend class AudioSource;
    static void Add(AudioSource* s);
    static void Remove(AudioSource* s);
    static void Record(std::string line);
};
