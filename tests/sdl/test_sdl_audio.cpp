// Sound: the synthesised clips are audible and the looping ones join without
// a click; the mixer follows the audio sources (start, loop, stop, restart,
// destruction, global pause), on SDL's dummy audio device so no sound card
// is needed.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "backend/AudioSynth.h"
#include "backend/sdl/SdlAudio.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "support/Harness.h"

namespace {

// Checks sound at two levels. The AudioSynth tests look at raw samples from Clip, with no device
// open. The SdlAudioTest cases change audio sources through the game's own calls, run
// audio_.Sync() to carry that state to SDL_mixer, then ask the mixer what the source's channel is
// doing. A change made after the last Sync has not been handed over yet, so each check of the
// mixer follows one.
int Peak(const std::vector<int16_t>& pcm) {
    int peak = 0;
    // The cast makes abs work in int, where -32768 becomes 32768, a value int16_t cannot hold. An
    // empty clip gives a peak of 0.
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(AudioSynth, EveryClipIsAudibleStereoAndUnknownNamesGetTheBeep) {
    // The beep serves as the reference: a listed name that Clip does not really know would return
    // these same samples and fail the comparison in the loop.
    const std::vector<int16_t> beep = AudioSynth::Clip("no_such_clip", 44100);
    // The number is pinned, so adding or removing a clip means changing it here too.
    ASSERT_EQ(AudioSynth::KnownClips().size(), 11u);
    std::vector<std::vector<int16_t>> made;
    for (const std::string& name : AudioSynth::KnownClips()) {
        EXPECT_TRUE(AudioSynth::IsKnownClip(name));
        const std::vector<int16_t> pcm = AudioSynth::Clip(name, 44100);
        ASSERT_FALSE(pcm.empty()) << name;
        EXPECT_EQ(pcm.size() % 2, 0u) << name << ": not whole stereo frames";
        EXPECT_GT(Peak(pcm), 3000) << name << " is nearly silent";
        EXPECT_NE(pcm, beep) << name << " fell back to the beep";
        // Clips are compared sample for sample with those already made, so two names sharing one
        // sound give a count of 1 at the second name.
        EXPECT_EQ(std::count(made.begin(), made.end(), pcm), 0) << name << " sounds like another clip";
        made.push_back(pcm);
    }
    EXPECT_FALSE(AudioSynth::IsKnownClip("no_such_clip"));
    EXPECT_GT(Peak(beep), 1000);
    EXPECT_LT(Peak(beep), 12000) << "the fallback beep should be soft";
}

TEST(AudioSynth, LoopingClipsJoinWithoutAClick) {
    for (const char* name : {"reel_spin", "coin_count", "music"}) {
        const std::vector<int16_t> pcm = AudioSynth::Clip(name, 44100);
        // Largest step between neighbouring samples inside the clip ...
        int inner = 0;
        // Samples alternate between the two channels, so a stride of 2 stays on the first one.
        // With 8 samples the inner steps are 0-2, 2-4 and 4-6, and the seam is 6 back to 0.
        for (size_t i = 2; i < pcm.size(); i += 2) inner = std::max(inner, std::abs(pcm[i] - pcm[i - 2]));
        // ... and the step from the last sample back to the first.
        const int seam = std::abs(pcm[0] - pcm[pcm.size() - 2]);
        // The limit is relative because a loud or high clip has large steps everywhere; a jump at
        // the seam stands out only when it exceeds them.
        EXPECT_LE(seam, inner) << name << ": the loop seam jumps " << seam << " (largest inner step " << inner << ")";
        // The music rings across its seam, so only its step there must be small.
        if (std::string(name) != "music") {
            EXPECT_LT(std::abs(static_cast<int>(pcm[pcm.size() - 2])), 2000)
                << name << " ends far from where it starts";
        }
    }
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, since SDL reads this variable when it starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio_.Open()) << h_.LogTail();
        obj_ = Engine::Instance().CreateObject("Speaker");
        loop_ = obj_->AddComponent<AudioSource>();
        loop_->clip = AudioClip::Get("reel_spin");
        loop_->loop = true;
        // Loop is left at its default here, which the one-shot checks rely on. Neither source has
        // been played yet, so each test decides what starts and when.
        once_ = obj_->AddComponent<AudioSource>();
        once_->clip = AudioClip::Get("button");
    }
    // GoogleTest also runs this when SetUp stopped at a failed Open, so Close has to cope with a
    // mixer that never opened.
    void TearDown() override { audio_.Close(); }

    // The sign test has to come first: Mix_Playing(-1) counts all busy channels, so a source
    // without a channel could look as if it were playing. A paused channel still counts as
    // playing.
    bool Playing(const AudioSource* s) const {
        const int ch = audio_.ChannelOf(s);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }
    // Sleeps in real time because the mixer consumes sound on its own thread, not in step with the
    // harness frames.
    static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    // Declared before audio_ and so destroyed after it: the mixer goes first while the harness
    // still exists.
    Harness h_;
    SdlAudio audio_;
    GameObject* obj_ = nullptr;
    AudioSource* loop_ = nullptr;
    AudioSource* once_ = nullptr;
};

TEST_F(SdlAudioTest, SourcesGetTheirOwnChannelsAndFollowPlayAndStop) {
    audio_.Sync();
    EXPECT_FALSE(Playing(loop_));
    // A channel is assigned at Sync, before any Play. If both lookups failed with the same
    // negative value, this would fail as well.
    EXPECT_NE(audio_.ChannelOf(loop_), audio_.ChannelOf(once_));

    loop_->Play();
    once_->Play();
    audio_.Sync();
    EXPECT_TRUE(Playing(loop_));
    EXPECT_TRUE(Playing(once_));
    Wait(0.7);  // longer than either clip
    audio_.Sync();
    EXPECT_TRUE(Playing(loop_)) << "a looping source stopped by itself";
    EXPECT_FALSE(Playing(once_)) << "a one-shot sound kept playing";

    once_->Play();  // a restart plays again
    audio_.Sync();
    EXPECT_TRUE(Playing(once_));

    loop_->Stop();
    audio_.Sync();
    EXPECT_FALSE(Playing(loop_));
}

TEST_F(SdlAudioTest, VolumeAndGlobalPauseApply) {
    loop_->volume = 0.5f;
    loop_->Play();
    audio_.Sync();
    // Passing -1 reads the channel's volume without setting it. Half of SDL_mixer's maximum of 128
    // is 64.
    EXPECT_EQ(Mix_Volume(audio_.ChannelOf(loop_), -1), MIX_MAX_VOLUME / 2);

    AudioListener::SetPause(true);
    audio_.Sync();
    EXPECT_TRUE(Mix_Paused(audio_.ChannelOf(loop_)));
    once_->Play();  // started while paused: stays silent until the pause ends
    audio_.Sync();
    EXPECT_TRUE(Mix_Paused(audio_.ChannelOf(once_)));

    AudioListener::SetPause(false);
    audio_.Sync();
    EXPECT_FALSE(Mix_Paused(audio_.ChannelOf(loop_)));
    EXPECT_FALSE(Mix_Paused(audio_.ChannelOf(once_)));
}

TEST_F(SdlAudioTest, EachChannelPlaysAtItsSourcesVolumeTimesItsGroups) {
    loop_->volume = 0.5f;
    auto* music = obj_->AddComponent<AudioSource>();
    music->clip = AudioClip::Get("music");
    music->loop = true;
    music->group = AudioGroup::Music;
    loop_->Play();
    music->Play();
    AudioSystem::SetGroupVolume(AudioGroup::Music, 0.25f);
    AudioSystem::SetGroupVolume(AudioGroup::Effects, 0.5f);
    audio_.Sync();
    // Both products come to a quarter by different routes: 0.5 x 0.5 for the effect and 1 x 0.25
    // for the music, or 32 of 128. The effect never names its group, so this also pins the default
    // one.
    EXPECT_EQ(Mix_Volume(audio_.ChannelOf(loop_), -1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(Mix_Volume(audio_.ChannelOf(music), -1), MIX_MAX_VOLUME / 4);
    AudioSystem::SetGroupVolume(AudioGroup::Music, 0);  // a level changed while playing applies at once
    audio_.Sync();
    EXPECT_EQ(Mix_Volume(audio_.ChannelOf(music), -1), 0);
    EXPECT_EQ(Mix_Volume(audio_.ChannelOf(loop_), -1), MIX_MAX_VOLUME / 4);
    // The levels are set through static calls rather than held by the fixture, so they are put
    // back by hand. The checks above are EXPECTs, which do not leave the test early.
    AudioSystem::ResetGroupVolumes();
}

TEST_F(SdlAudioTest, TheMusicPausesUnderTheSoundToggleAndGoesOnAfterIt) {
    auto* music = obj_->AddComponent<AudioSource>();
    music->clip = AudioClip::Get("music");
    music->loop = true;
    music->group = AudioGroup::Music;
    music->Play();
    audio_.Sync();
    // The number is kept so that the checks after the pause look at this very channel, not at one
    // given out anew.
    const int channel = audio_.ChannelOf(music);
    ASSERT_TRUE(Mix_Playing(channel));
    AudioListener::SetPause(true);
    audio_.Sync();
    EXPECT_TRUE(Mix_Paused(channel));
    AudioListener::SetPause(false);
    audio_.Sync();
    EXPECT_FALSE(Mix_Paused(channel));
    EXPECT_TRUE(Mix_Playing(channel));
    // Size divided by 2 gives stereo frames, so the music must run longer than 176400 frames, four
    // seconds at 44100 Hz.
    EXPECT_GT(AudioSynth::Clip("music", 44100).size() / 2, 44100u * 4) << "a track, not a jingle";
}

TEST_F(SdlAudioTest, DestroyedSourcesFallSilentAndFreeTheirChannels) {
    loop_->Play();
    audio_.Sync();
    // Remembered as a number, because the source cannot be used for a lookup once its object is
    // destroyed.
    const int channel = audio_.ChannelOf(loop_);
    ASSERT_TRUE(Mix_Playing(channel));
    Engine::Instance().Destroy(obj_);
    Engine::Instance().Frame(0.016f);
    audio_.Sync();
    EXPECT_FALSE(Mix_Playing(channel));

    // The next source can reuse the channel.
    GameObject* other = Engine::Instance().CreateObject("Other");
    auto* s = other->AddComponent<AudioSource>();
    s->clip = AudioClip::Get("win");
    audio_.Sync();
    // The new source is never played; Sync alone gives it a channel, and it must be exactly the
    // one the destroyed source held.
    EXPECT_EQ(audio_.ChannelOf(s), channel);
}

}  // namespace
