// Network B's agent through the simulated SDK: readiness per placement, the
// outcome flag and reloads for each way a show ends, failures that are only
// logged, and the Ads component's reference to the agent.
#include "ads/AdTestScene.h"

namespace {

// Runs the agent inside a scene whose two settings texts go to networks A and B; A is held at
// init=never throughout, so the activity under test comes from B. The agent exists only once a
// frame has run after Build, so each test steps a frame before calling Agent(), which dereferences
// the static pointer unchecked. Results are then read from the two ready flags, the static
// AdNetBInfo::Ads_Flow, the info log and the SDK's recorded calls. Time moves only as frames are
// stepped, so frame counts have to fit the latencies and show lengths configured.
AdNetBAgent& Agent() {
    return *Ads::MyAdNetB;
}

// Counts load requests, not loads that succeeded: with video.fill=never the single refused request
// still gives 1. Each comparison adds 1 or 0 to the sum.
int Loads(const std::string& placement) {
    int n = 0;
    for (const auto& r : AdScene::Calls(AdNetwork::B, "load")) n += r.unitId == placement;
    return n;
}

TEST(AdNetBAgent, AdsAddsTheAgentAtStartAndForgetsItWhenDestroyed) {
    AdScene s("init=never", "init=never");
    s.Build(false, false, true);
    EXPECT_EQ(Ads::MyAdNetB, nullptr) << "none until Ads starts";
    s.Frame();
    ASSERT_NE(Ads::MyAdNetB, nullptr);
    EXPECT_EQ(Ads::MyAdNetB->gameObject(), s.root);
    EXPECT_EQ(Agent()._gameid, Agent().gameId);
    EXPECT_EQ(Agent().I_adUnitId, "video");
    EXPECT_EQ(Agent().R_adUnitId, "rewardedVideo");
    s.Frame();
    const auto inits = AdScene::Calls(AdNetwork::B, "init");
    // An ASSERT, because the lines below index element 0. Exactly one call also shows that the
    // second frame did not initialise the SDK again.
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].unitId, Agent().gameId);
    EXPECT_EQ(inits[0].unitId.size(), 7u);
    EXPECT_FALSE(inits[0].testMode);
    Engine::Instance().Destroy(s.root);
    // The reference is read one frame after Destroy, so the test does not demand that it is
    // cleared within the call itself.
    s.Frame();
    EXPECT_EQ(Ads::MyAdNetB, nullptr);
}

TEST(AdNetBAgent, EachPlacementBecomesReadyOnItsOwnLoad) {
    // The general latency of 0 is overridden per placement: video arrives after 1 second and
    // rewardedVideo after 2. That gap is what lets the test see one flag set without the other.
    AdScene s("init=never", "latency=0,video.latency=1,rewardedVideo.latency=2");
    s.Build(false, false, true);
    s.Frame();  // Ads starts and adds the agent
    s.Frames(2);
    EXPECT_FALSE(Agent().IsReady());
    EXPECT_FALSE(Agent().IsReadyShow());
    ASSERT_TRUE(s.RunUntil([] { return Agent().IsReady(); }));
    EXPECT_FALSE(Agent().IsReadyShow()) << "the interstitial's load sets only I_IsReady";
    ASSERT_TRUE(s.RunUntil([] { return Agent().IsReadyShow(); }));
    EXPECT_TRUE(Agent().IsReady());
    // The "loading Ad Unit" line is written when a load arrives, not when it is requested, so
    // video at 1 second comes before rewardedVideo at 2.
    EXPECT_EQ(s.h.InfoLines(), (std::vector<std::string>{"Network B initialization complete.", "loading Ad Unit:video",
                                                         "loading Ad Unit:rewardedVideo"}));
}

TEST(AdNetBAgent, OutcomeAndReloadFollowHowTheShowEnded) {
    struct Case {
        bool rewarded;
        const char* end;
        // Ads_Flow after the show. An ending with no value of its own leaves what the request
        // wrote: "unknown" keeps Video_ShowAds, and a skipped rewarded show keeps ShowRewardAds.
        const char* flow;
        bool reloads;
        // When reloads is true the last entry must be the reload's arrival, because the loop
        // removes it for the first check and looks for it alone later.
        std::vector<std::string> lines;  // info lines from the show request on
    };
    const Case cases[] = {
        {false,
         "completed",
         "Video_ShowAds_OK",
         true,
         {"video Ad ShowStart", "video Ad Completed", "Network B interstitial ad completed.", "loading Ad Unit:video"}},
        {false,
         "skipped",
         "Video_ShowAds_Skipped",
         true,
         {"video Ad ShowStart", "video Ad Completed", "Network B interstitial ad skipped.", "loading Ad Unit:video"}},
        // Every other ending still used the placement up: it reloads too.
        {false,
         "unknown",
         "Video_ShowAds",
         true,
         {"video Ad ShowStart", "video Ad Completed", "loading Ad Unit:video"}},
        {false,
         "failed",
         "Video_ShowAds_Failed",
         true,
         {"Error showing Ad Unit video: VIDEO_PLAYER_ERROR - The ad failed to open.", "loading Ad Unit:video"}},
        {true,
         "completed",
         "ShowAds_OK",
         true,
         {"rewardedVideo Ad ShowStart", "rewardedVideo Ad Completed", "Network B rewarded ad completed.",
          "loading Ad Unit:rewardedVideo"}},
        {true,
         "skipped",
         "ShowRewardAds",
         true,
         {"rewardedVideo Ad ShowStart", "rewardedVideo Ad Completed", "loading Ad Unit:rewardedVideo"}},
        {true,
         "unknown",
         "ShowRewardAds",
         true,
         {"rewardedVideo Ad ShowStart", "rewardedVideo Ad Completed", "loading Ad Unit:rewardedVideo"}},
        {true,
         "failed",
         "ShowAds_Failed",
         true,
         {"Error showing Ad Unit rewardedVideo: VIDEO_PLAYER_ERROR - The ad failed to open.",
          "loading Ad Unit:rewardedVideo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + c.end);
        AdScene s("init=never", "latency=0,show=1,skip=0.5");
        // Added on top of the scene's text, so latency=0 and show=1 still hold. It has to come
        // before the show, whose ending it decides.
        AdSdkHost::Configure(AdNetwork::B, std::string("end=") + c.end);
        s.Build(false, false, true);
        s.Frame();  // Ads starts and adds the agent
        // Both placements must be ready first, or the later check that the other one is untouched
        // would prove nothing.
        ASSERT_TRUE(s.RunUntil([] { return Agent().IsReady() && Agent().IsReadyShow(); }));
        // Later loads take a while, so a reload shows as a cleared ready flag.
        AdSdkHost::Configure(AdNetwork::B, "latency=5");
        // Drops the lines from initialisation and the first loads, so the comparison below starts
        // at the show request.
        s.h.ClearLog();
        const std::string placement = c.rewarded ? "rewardedVideo" : "video";
        if (c.rewarded) {
            Agent().ShowRewardedAd();
            EXPECT_EQ(AdNetBInfo::Ads_Flow, "ShowRewardAds") << "written at once";
        } else {
            Agent().ShowAd();
            EXPECT_EQ(AdNetBInfo::Ads_Flow, "Video_ShowAds") << "written at once";
        }
        // These frames must outlast the 1-second show yet stop short of the 5-second reload; the
        // 300 further down must carry the run past that reload.
        s.Frames(150);
        EXPECT_FALSE(AdSdkHost::FullScreenShowing());
        EXPECT_EQ(AdNetBInfo::Ads_Flow, c.flow);
        EXPECT_EQ(c.rewarded ? Agent().IsReadyShow() : Agent().IsReady(), !c.reloads)
            << "a reload clears the ready flag until it loads";
        EXPECT_EQ(c.rewarded ? Agent().IsReady() : Agent().IsReadyShow(), true) << "the other placement is untouched";
        // The load at start plus the reload make 2. The reload counts although it has not arrived,
        // since requests are what is recorded.
        EXPECT_EQ(Loads(placement), c.reloads ? 2 : 1);
        std::vector<std::string> lines = c.lines;
        // For a completed interstitial, three of the four lines are expected now and "loading Ad
        // Unit:video" only after the further frames.
        if (c.reloads) lines.pop_back();  // the reload is still on its way
        EXPECT_EQ(s.h.InfoLines(), lines);
        s.Frames(300);
        if (c.reloads) {
            EXPECT_TRUE(s.h.LogContains(c.lines.back()));
        }
    }
}

TEST(AdNetBAgent, ASkippedRewardedShowIsNotOfferedAgainUntilItHasReloaded) {
    AdScene s("init=never", "latency=0,show=1,rewardedVideo.end=skipped,skip=0.5");
    s.Build(false, false, true);
    s.Frame();  // Ads starts and adds the agent
    ASSERT_TRUE(s.RunUntil([] { return Agent().IsReadyShow(); }));
    // Set after the first load, this 2-second wait keeps the reload from finishing before the
    // cleared flag can be observed.
    AdSdkHost::Configure(AdNetwork::B, "latency=2");
    Agent().ShowRewardedAd();
    ASSERT_TRUE(s.RunUntil([&s] { return s.h.LogContains("rewardedVideo Ad Completed"); }));
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "ShowRewardAds");
    EXPECT_FALSE(Agent().IsReadyShow()) << "the SDK would refuse to show it again";
    ASSERT_TRUE(s.RunUntil([] { return Agent().IsReadyShow(); }));
    // Without this the ShowStart line of the first show would satisfy the check on the second.
    s.h.ClearLog();
    Agent().ShowRewardedAd();
    s.Frame();
    EXPECT_TRUE(s.h.LogContains("rewardedVideo Ad ShowStart")) << s.h.LogTail();
    EXPECT_TRUE(s.h.ErrorLines().empty());
}

TEST(AdNetBAgent, CallbacksForAnUnrelatedPlacementChangeNothing) {
    // Initialisation never ends, so the agent requests no loads itself and any change seen below
    // must come from the callbacks called by hand.
    AdScene s("init=never", "init=never");
    s.Build(false, false, true);
    s.Frame();  // Ads starts and adds the agent
    s.Frame();
    // Ads_Flow is static and may hold a value from an earlier test, so a known one is set. A
    // completed "video" show would turn it into Video_ShowAds_OK.
    AdNetBInfo::Ads_Flow = "Video_ShowAds";
    s.h.ClearLog();
    Agent().OnShowComplete("other", AdSdkB::ShowCompletionState::Completed);
    Agent().OnShowComplete("other", AdSdkB::ShowCompletionState::Skipped);
    Agent().OnAdLoaded("other");
    // Logging does not depend on the placement, and a skipped show also logs "Ad Completed". Only
    // the outcome flag, the ready flags and the reload are tied to the agent's own two ids.
    EXPECT_EQ(s.h.InfoLines(),
              (std::vector<std::string>{"other Ad Completed", "other Ad Completed", "loading Ad Unit:other"}));
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "Video_ShowAds");
    EXPECT_FALSE(Agent().IsReady());
    EXPECT_FALSE(Agent().IsReadyShow());
    EXPECT_TRUE(AdScene::Calls(AdNetwork::B, "load").empty());
}

TEST(AdNetBAgent, FailuresAreLoggedAndNeverRetried) {
    struct Case {
        const char* config;
        std::vector<std::string> lines;
        // Load requests for video over the whole run: 0 because a failed initialisation requests
        // nothing, 1 because a refused load is not asked for again.
        int videoLoads;
    };
    const Case cases[] = {
        {"init=fail", {"Network B initialization failed: INTERNAL_ERROR - Initialisation failed."}, 0},
        {"video.fill=never",
         {"Network B initialization complete.",
          "Error loading Ad Unit: video - NO_FILL - No fill for placement 'video'.", "loading Ad Unit:rewardedVideo"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        AdScene s("init=never", "latency=0");
        AdSdkHost::Configure(AdNetwork::B, c.config);
        s.Build(false, false, true);
        s.Frame();  // Ads starts and adds the agent
        // Long enough for a retry to show up. With latency=0, a repeated request would raise the
        // count or add another error line.
        s.Frames(600);
        EXPECT_FALSE(Agent().IsReady());
        // The whole log is compared, so the second row also shows that rewardedVideo still loads
        // when video has no fill.
        EXPECT_EQ(s.h.InfoLines(), c.lines);
        EXPECT_EQ(Loads("video"), c.videoLoads);
    }
}

TEST(AdNetBAgent, InitialisationThatNeverEndsLeavesBothNotReady) {
    AdScene s("init=never", "init=never");
    s.Build(false, false, true);
    s.Frame();  // Ads starts and adds the agent
    s.Frames(600);
    EXPECT_FALSE(Agent().IsReady());
    EXPECT_FALSE(Agent().IsReadyShow());
    // Unlike init=fail, which logs an error, an initialisation that gets no answer leaves no line
    // at all.
    EXPECT_TRUE(s.h.InfoLines().empty());
}

}  // namespace
