// The music and effects volumes reach the audio: Settings::Load() and
// Settings::Save() set the two groups' levels, and a source plays at its own
// volume times its group's, music and effects apart.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/Settings.h"

namespace {

// Two audio sources on one object show the level a sound really plays at once settings are loaded
// or saved. A stored percentage becomes a fraction on its group, and EffectiveVolume() multiplies
// that with the source's own volume. Settings, group levels and the engine are shared by the whole
// process, so TearDown puts each of them back. The source pointers are borrowed from the engine's
// object and must not be used after Engine::Reset().
class SettingsVolumes : public ::testing::Test {
protected:
    void SetUp() override {
        UseStore();
        Settings::Reset();
        AudioSystem::ResetGroupVolumes();
        GameObject* obj = Engine::Instance().CreateObject("Speakers");
        music_ = obj->AddComponent<AudioSource>();
        music_->group = AudioGroup::Music;
        effect_ = obj->AddComponent<AudioSource>();
        // The group is left at its default, which the tests expect to be Effects. A volume of one
        // half makes the product differ from the bare group level, so leaving out either factor
        // would show.
        effect_->volume = 0.5f;
    }
    void TearDown() override {
        Engine::Instance().Reset();
        PlayerPrefs::Use(nullptr);
        Settings::Reset();
        AudioSystem::ResetGroupVolumes();
    }
    void UseStore() {
        store_ = std::make_shared<MemoryPreferenceStore>();
        PlayerPrefs::Use(store_);
    }

    std::shared_ptr<MemoryPreferenceStore> store_;
    AudioSource* music_ = nullptr;
    AudioSource* effect_ = nullptr;
};

TEST_F(SettingsVolumes, LoadAppliesTheStoredLevelsToTheirGroups) {
    struct Case {
        int storedMusic, storedEffects;  // -1: not stored
        float music, effects;
    };
    const Case cases[] = {
        {-1, -1, 0.6f, 0.8f},  // the defaults
        {30, 70, 0.3f, 0.7f},
        {0, 100, 0.0f, 1.0f},
        {101, -5, 0.6f, 0.8f},  // out of range: the defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedMusic << "/" << c.storedEffects);
        // A new store for each case, so that -1 really means an absent key and not the value of
        // the case before.
        UseStore();
        if (c.storedMusic != -1) PlayerPrefs::SetInt("Vorn_MusicVolume", c.storedMusic);
        if (c.storedEffects != -1) PlayerPrefs::SetInt("Vorn_EffectsVolume", c.storedEffects);
        // Clears the levels set by the previous case, so that only this Load() can account for the
        // ones checked below.
        AudioSystem::ResetGroupVolumes();
        Settings::Load();
        EXPECT_FLOAT_EQ(AudioSystem::GroupVolume(AudioGroup::Music), c.music);
        EXPECT_FLOAT_EQ(AudioSystem::GroupVolume(AudioGroup::Effects), c.effects);
        EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*music_), c.music);
        EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*effect_), 0.5f * c.effects);
    }
}

TEST_F(SettingsVolumes, SaveAppliesAChangedLevelAtOnceAndOnlyToItsGroup) {
    Settings::Load();
    Settings::Current().musicVolume = 25;
    Settings::Save();
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*music_), 0.25f);
    // The effects level is still the default 80, giving 0.5 x 0.8 = 0.4; saving the music level
    // must not disturb it.
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*effect_), 0.5f * 0.8f);
    Settings::Current().effectsVolume = 10;
    Settings::Save();
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*music_), 0.25f);
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*effect_), 0.5f * 0.1f);
    EXPECT_EQ(store_->GetInt("Vorn_EffectsVolume", -1), 10);
}

TEST_F(SettingsVolumes, ASourcesOwnVolumeIsClampedBeforeItsGroupScalesIt) {
    AudioSystem::SetGroupVolume(AudioGroup::Effects, 2.0f);  // clamped to 1
    effect_->volume = 3.0f;
    // Both factors are limited to 1, so the product is 1; unclamped they would give 3 x 2 = 6.
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*effect_), 1.0f);
    // A negative level becomes 0, which silences the source instead of giving a negative product.
    AudioSystem::SetGroupVolume(AudioGroup::Effects, -1.0f);
    EXPECT_FLOAT_EQ(AudioSystem::EffectiveVolume(*effect_), 0.0f);
}

}  // namespace
