// The player's settings: sound levels, spin speed, motion and the auto-play
// rules. Kept in the preference store; every field's default is how the game
// played before the setting existed.
#pragma once

#include <cstdint>

struct AutoPlayRules {
    // Spins an auto-play run makes; 0 plays until the player stops it.
    int32_t count = 0;
    // Each rule is off at 0 / false.
    int64_t stopOnWinAtLeast = 0;
    bool stopOnBigWin = false;
    int64_t stopBelowCredit = 0;
    bool stopOnBonus = false;  // the spins-until-reward bonus paid
};

struct Settings {
    int32_t musicVolume = 60;    // 0..100
    int32_t effectsVolume = 80;  // 0..100
    bool quickSpin = false;
    bool reducedMotion = false;
    AutoPlayRules autoPlay;

    // The settings in use (one set per process); Load() refreshes them.
    static Settings& Current();
    // Reads every field from the store (a missing or out-of-range value reads
    // as its default) and makes the result current; the music and effects
    // volumes go to the audio groups.
    static void Load();
    // Writes every field of the current settings and saves the store; the
    // volumes go to the audio groups.
    static void Save();
    // Back to the defaults, in memory only. For a fresh process.
    static void Reset();
};

inline Settings& Settings::Current() {
    static Settings current;
    return current;
}
