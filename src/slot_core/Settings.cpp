// The player's settings in the preference store.
#include "slot_core/Settings.h"

#include <algorithm>
#include <string>

#include "platform/Audio.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/MyTools.h"

namespace {
int32_t Percent(const char* key, int32_t fallback) {
    const int v = PlayerPrefs::GetInt(key, fallback);
    // Out of range falls back instead of clamping: a stored music volume of 150 reads as the
    // default 60, not 100.
    return v < 0 || v > 100 ? fallback : v;
}

bool Flag(const char* key) {
    // Exactly 1 means on; a missing key, 0 or any other number reads as off.
    return PlayerPrefs::GetInt(key, 0) == 1;
}

int64_t Amount(const char* key) {
    // The HasKey test keeps a setting that was never stored from logging an error in GetLong. A
    // negative amount becomes 0, which turns the rule off.
    return PlayerPrefs::HasKey(key) ? std::max<int64_t>(0, MyTools::GetLong(key)) : 0;
}

int32_t AutoCount(int32_t v) {
    for (int32_t allowed : {0, 10, 25, 50, 100}) {
        if (v == allowed) return v;
    }
    // A count that is not on the list is not rounded: 30 becomes 0, which plays until stopped.
    return 0;
}

// The two levels reach the mixer whenever they are read or written.
void ApplyVolumes(const Settings& s) {
    // Maps 0..100 to 0..1, so 60 becomes 0.6.
    AudioSystem::SetGroupVolume(AudioGroup::Music, static_cast<float>(s.musicVolume) / 100.0f);
    AudioSystem::SetGroupVolume(AudioGroup::Effects, static_cast<float>(s.effectsVolume) / 100.0f);
}
}  // namespace

void Settings::Load() {
    const Settings defaults;
    Settings& s = Current();
    s.musicVolume = Percent("Vorn_MusicVolume", defaults.musicVolume);
    s.effectsVolume = Percent("Vorn_EffectsVolume", defaults.effectsVolume);
    s.quickSpin = Flag("Vorn_QuickSpin");
    s.reducedMotion = Flag("Vorn_ReducedMotion");
    s.autoPlay.count = AutoCount(PlayerPrefs::GetInt("Vorn_AutoCount", 0));
    s.autoPlay.stopOnWinAtLeast = Amount("Vorn_AutoStopWin");
    s.autoPlay.stopOnBigWin = Flag("Vorn_AutoStopBigWin");
    s.autoPlay.stopBelowCredit = Amount("Vorn_AutoStopCredit");
    s.autoPlay.stopOnBonus = Flag("Vorn_AutoStopBonus");
    ApplyVolumes(s);
}

void Settings::Save() {
    // Values are stored as they stand; range checks happen only in Load, so callers keep the
    // fields within range.
    const Settings& s = Current();
    ApplyVolumes(s);
    PlayerPrefs::SetInt("Vorn_MusicVolume", s.musicVolume);
    PlayerPrefs::SetInt("Vorn_EffectsVolume", s.effectsVolume);
    PlayerPrefs::SetInt("Vorn_QuickSpin", s.quickSpin ? 1 : 0);
    PlayerPrefs::SetInt("Vorn_ReducedMotion", s.reducedMotion ? 1 : 0);
    PlayerPrefs::SetInt("Vorn_AutoCount", s.autoPlay.count);
    MyTools::SetLong("Vorn_AutoStopWin", s.autoPlay.stopOnWinAtLeast);
    PlayerPrefs::SetInt("Vorn_AutoStopBigWin", s.autoPlay.stopOnBigWin ? 1 : 0);
    MyTools::SetLong("Vorn_AutoStopCredit", s.autoPlay.stopBelowCredit);
    PlayerPrefs::SetInt("Vorn_AutoStopBonus", s.autoPlay.stopOnBonus ? 1 : 0);
    PlayerPrefs::Save();
}

void Settings::Reset() {
    // Neither the store nor the audio groups change here; the next Load or Save brings them in
    // line.
    Current() = Settings{};
}
