// Settings: a fresh store reads as the defaults (how the game played before
// the settings existed), values round-trip, and stored values out of range or
// foreign read as their default without an error line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/Settings.h"

namespace {

// Settings are carried between the shared Settings::Current() object and an empty in-memory store
// made for each test. Save() writes the fields out under their keys, and Load() reads them back
// into the same object, putting a default where a key is absent or its value unacceptable. Because
// that object outlives a test, it is reset both before and after. The sink gathers Error lines so
// that tests can show that falling back to a default stays quiet.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_shared<MemoryPreferenceStore>();
        PlayerPrefs::Use(store_);
        Settings::Reset();
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        PlayerPrefs::Use(nullptr);
        Settings::Reset();
    }
    std::shared_ptr<MemoryPreferenceStore> store_;
    std::vector<std::string> errors_;
};

TEST_F(SettingsStore, AFreshStoreReadsAsTheDefaultsQuietly) {
    Settings::Current().quickSpin = true;  // left over from before
    Settings::Load();
    const Settings& s = Settings::Current();
    EXPECT_EQ(s.musicVolume, 60);
    EXPECT_EQ(s.effectsVolume, 80);
    // This was true before Load(), so a missing key has to assign the default; leaving the field
    // alone would fail here.
    EXPECT_FALSE(s.quickSpin);
    EXPECT_FALSE(s.reducedMotion);
    EXPECT_EQ(s.autoPlay.count, 0);
    EXPECT_EQ(s.autoPlay.stopOnWinAtLeast, 0);
    EXPECT_FALSE(s.autoPlay.stopOnBigWin);
    EXPECT_EQ(s.autoPlay.stopBelowCredit, 0);
    EXPECT_FALSE(s.autoPlay.stopOnBonus);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStore, EveryFieldRoundTripsThroughTheSavedStore) {
    // The reference stays valid through Reset() and Load(), which change this object in place.
    Settings& s = Settings::Current();
    s.musicVolume = 0;
    s.effectsVolume = 100;
    s.quickSpin = true;
    s.reducedMotion = true;
    // The win limit of 5000000000 does not fit in 32 bits.
    s.autoPlay = {25, 5000000000, true, 300, true};
    Settings::Save();
    EXPECT_GE(store_->SaveCount(), 1);
    // Without this Reset() the checks would pass on the values assigned above, even if Load() read
    // nothing.
    Settings::Reset();
    Settings::Load();
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.effectsVolume, 100);
    EXPECT_TRUE(s.quickSpin);
    EXPECT_TRUE(s.reducedMotion);
    EXPECT_EQ(s.autoPlay.count, 25);
    EXPECT_EQ(s.autoPlay.stopOnWinAtLeast, 5000000000);
    EXPECT_TRUE(s.autoPlay.stopOnBigWin);
    EXPECT_EQ(s.autoPlay.stopBelowCredit, 300);
    EXPECT_TRUE(s.autoPlay.stopOnBonus);
}

TEST_F(SettingsStore, StoredValuesOutOfRangeReadAsTheirDefault) {
    // 101 and -1 lie one step outside 0 to 100, whose two ends the round trip accepts.
    PlayerPrefs::SetInt("Vorn_MusicVolume", 101);
    PlayerPrefs::SetInt("Vorn_EffectsVolume", -1);
    PlayerPrefs::SetInt("Vorn_AutoCount", 30);  // not one of the offered counts
    // The text is a well-formed number, so it is its sign that makes it fall back to 0.
    PlayerPrefs::SetString("Vorn_AutoStopWin", "-40");
    Settings::Load();
    const Settings& s = Settings::Current();
    EXPECT_EQ(s.musicVolume, 60);
    EXPECT_EQ(s.effectsVolume, 80);
    EXPECT_EQ(s.autoPlay.count, 0);
    EXPECT_EQ(s.autoPlay.stopOnWinAtLeast, 0);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
