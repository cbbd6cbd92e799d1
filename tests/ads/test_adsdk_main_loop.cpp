// The simulated SDKs with their events run inside Advance on the game's own
// thread (as in the page build, which has no threads) behave as with the SDK
// thread: the same fills from the same seed, the game's draws left alone,
// and the same events of a show in the same order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkHost.h"

using namespace AdSdkA;

namespace {

class AdSdkMainLoop : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AdSdkHost::SetSdkOnMainLoop(GetParam()); }
    void TearDown() override { AdSdkHost::SetSdkOnMainLoop(false); }

    static void Configure(AdNetwork n, const char* text) {
        std::string error;
        ASSERT_TRUE(AdSdkHost::Configure(n, text, &error)) << error;
    }
};

// 200 loads at fill 0.5 from the SDK's seed, with a game draw after each.
std::string Fills(uint64_t mainSeed, std::vector<int>* mainDraws) {
    AdSdkHost::Reset();
    std::string error;
    EXPECT_TRUE(AdSdkHost::Configure(AdNetwork::A, "fill=0.5,latency=0,seed=77", &error)) << error;
    Random::Seed(mainSeed);
    std::string fills;
    for (int i = 0; i < 200; ++i) {
        InterstitialAd::Load("u", AdRequest(),
                             [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) { fills += ad ? '1' : '0'; });
        AdSdkHost::Advance(0.01);
        if (mainDraws) mainDraws->push_back(Random::Range(0, 1000000));
    }
    return fills;
}

TEST(AdSdkMainLoopSame, FillsFromTheSeedAreTheSameWithAndWithoutTheSdkThread) {
    AdSdkHost::SetSdkOnMainLoop(false);
    const std::string threaded = Fills(5, nullptr);
    AdSdkHost::SetSdkOnMainLoop(true);
    const std::string inline_ = Fills(5, nullptr);
    AdSdkHost::SetSdkOnMainLoop(false);
    EXPECT_EQ(threaded, inline_);
}

TEST_P(AdSdkMainLoop, SdkDrawsLeaveTheGamesDrawsAlone) {
    std::vector<int> withAds;
    const std::string first = Fills(5, &withAds);
    EXPECT_EQ(first, Fills(99, nullptr)) << "the SDK's fills must not depend on the game's seed";
    Random::Seed(5);
    std::vector<int> alone;
    for (int i = 0; i < 200; ++i) alone.push_back(Random::Range(0, 1000000));
    EXPECT_EQ(withAds, alone) << "SDK draws disturbed the game's sequence";
}

TEST_P(AdSdkMainLoop, RewardedShowSendsItsEventsInOrder) {
    Configure(AdNetwork::A, "latency=0.5,show=2,end=completed");
    std::vector<std::string> events;
    std::shared_ptr<RewardedAd> ad;
    RewardedAd::Load("unit-r", AdRequest(), [&](std::shared_ptr<RewardedAd> loaded, const LoadAdError*) {
        events.push_back(AdSdkHost::Overlay().showing ? "loaded while showing" : "loaded");
        ad = loaded;
    });
    AdSdkHost::Advance(0.4);
    EXPECT_TRUE(events.empty()) << "a load arrived before its latency";
    AdSdkHost::Advance(0.1);
    ASSERT_NE(ad, nullptr);
    ad->OnAdFullScreenContentOpened.Add([&] { events.push_back("opened"); });
    ad->OnAdFullScreenContentClosed.Add([&] { events.push_back("closed"); });
    ad->Show([&](const Reward&) { events.push_back("reward"); });
    for (int i = 0; i < 30; ++i) AdSdkHost::Advance(0.1);  // past the show's two seconds
    if (AdSdkHost::Overlay().canClose) AdSdkHost::PressClose();
    AdSdkHost::Advance(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "reward", "closed"}));
    EXPECT_FALSE(AdSdkHost::FullScreenShowing());
}

INSTANTIATE_TEST_SUITE_P(BothWays, AdSdkMainLoop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheMainLoop" : "OnTheSdkThread"; });

}  // namespace
