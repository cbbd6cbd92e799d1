// Audio model implementation.
#include "platform/Audio.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {
std::vector<AudioSource*>& SourceList() {
    static std::vector<AudioSource*> sources;
    return sources;
}
std::vector<std::string>& LogList() {
    static std::vector<std::string> log;
    return log;
}
bool g_paused = false;
float g_groupVolume[2] = {1.0f, 1.0f};  // by AudioGroup

float& GroupSlot(AudioGroup group) {
    return g_groupVolume[group == AudioGroup::Music ? 1 : 0];
}
}  // namespace

const AudioClip* AudioClip::Get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<AudioClip>> clips;
    // Indexing inserts an empty slot for a new name, filled just below. Nothing erases from the
    // map, so one name keeps yielding the same pointer and callers never own it.
    auto& slot = clips[name];
    if (!slot) slot.reset(new AudioClip(name));
    return slot.get();
}

AudioSource::~AudioSource() {
    // Keeps a dangling pointer out of the registry; a source that never awoke is simply not found
    // there.
    AudioSystem::Remove(this);
}

void AudioSource::Awake() {
    AudioSystem::Add(this);
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Without a clip the source counts as not playing and nothing is logged, yet the play count
    // still rises.
    playing_ = clip != nullptr;
    ++playCount_;
    if (clip) AudioSystem::Record("play " + clip->name() + (loop ? " loop" : ""));
}

void AudioSource::Stop() {
    // Tested before the flag is cleared, so stopping an idle source logs nothing.
    if (playing_ && clip) AudioSystem::Record("stop " + clip->name());
    playing_ = false;
}

void AudioListener::SetPause(bool paused) {
    g_paused = paused;
}
bool AudioListener::pause() {
    return g_paused;
}

const std::vector<AudioSource*>& AudioSystem::Sources() {
    return SourceList();
}
const std::vector<std::string>& AudioSystem::PlayLog() {
    return LogList();
}
void AudioSystem::ClearPlayLog() {
    LogList().clear();
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    GroupSlot(group) = std::clamp(volume, 0.0f, 1.0f);
}
float AudioSystem::GroupVolume(AudioGroup group) {
    return GroupSlot(group);
}
float AudioSystem::EffectiveVolume(const AudioSource& source) {
    // The source's volume is a public field that may hold anything, so it is clamped on reading:
    // 1.5 in a group at 0.5 gives 0.5.
    return std::clamp(source.volume, 0.0f, 1.0f) * GroupVolume(source.group);
}
void AudioSystem::ResetGroupVolumes() {
    for (float& v : g_groupVolume) v = 1.0f;
}

void AudioSystem::Add(AudioSource* s) {
    auto& v = SourceList();
    // A source is listed once, however often it is added.
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
    auto& v = SourceList();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

void AudioSystem::Record(std::string line) {
    auto& log = LogList();
    // Drops the oldest 5000 lines once 10001 are held, leaving 5001 before the new one goes in.
    // Positions in the log therefore shift, and a reader can't keep an index across plays.
    if (log.size() > 10000) log.erase(log.begin(), log.begin() + 5000);  // bounded for long runs
    log.push_back(std::move(line));
}
