// Network A controller driven through the simulated SDK: the flag life cycles,
// requests with nothing to show, several requests in one frame, the banner
// commands, test-mode ids, load failures and the rewarded kinds' outcomes.
#include <algorithm>
#include <map>

#include "ads/AdTestScene.h"
#include "ads/RewardedVideoCallBack.h"

namespace {

// Distinct values a flag takes, frame by frame, until `last` or maxFrames.
std::vector<std::string> Watch(AdScene& s, const AdFlag& flag, const std::string& last, int maxFrames = 1200) {
    // Begins with the current value and then adds one entry per change seen after a frame. A value
    // that is written and replaced within the same frame is not recorded. If the flag already
    // equals last, no frame is run.
    std::vector<std::string> seen{flag.Str()};
    for (int i = 0; i < maxFrames && seen.back() != last; ++i) {
        s.Frame();
        if (flag.Str() != seen.back()) seen.push_back(flag.Str());
    }
    return seen;
}

// Follows one flag through a full round: "Show" is the request, "" means it was taken, "Opened"
// and "Closed" report the screen, and "Yes" means the next ad is loaded. The separate close flag
// keeps "Closed" for whoever asked.
TEST(AdNetAController, InterstitialFlagGoesShowEmptyOpenedClosedYesOverOneShow) {
    AdScene s("latency=0,interstitial.latency=0.5,show=1");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::IsAdInterstitial == "Yes"; }));
    AdNetAInfo::IsAdInterstitial_Close = "Closed";  // left from an earlier show
    // Drops the lines of the first load, so the exact list below starts with the show.
    s.h.ClearLog();

    AdNetAInfo::IsAdInterstitial = "Show";
    s.Frame();
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "") << "taking the request clears the close flag";
    // The request was taken in the frame above, so the watch begins at "" and not at "Show". It
    // ends at "Yes", which comes from the automatic reload after the close.
    EXPECT_EQ(Watch(s, AdNetAInfo::IsAdInterstitial, "Yes"), (std::vector<std::string>{"", "Opened", "Closed", "Yes"}))
        << s.h.LogTail();
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "Closed");
    EXPECT_EQ(s.h.InfoLines(), (std::vector<std::string>{
                                   "Showing interstitial ad.",
                                   "HandleInterstitialOpened event received",
                                   "HandleInterstitialClosed event received",
                                   "Interstitial ad loaded.",
                                   "HandleInterstitialLoaded event received.",
                               }));
    // The close flag stays until the next request is taken.
    s.Frames(30);
    // Half a second later, with the next ad already loaded, the result can still be read.
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "Closed");
}

// Neither format ever fills, so both requests must be used up without reaching the SDK. The
// interstitial leaves its close flag empty, while the rewarded ad answers "Show_Failed".
TEST(AdNetAController, ShowWithNothingShowableIsConsumedAndLeavesNoOutcome) {
    AdScene s("latency=0,interstitial.fill=never,rewarded.fill=never");
    s.Build(true, true, false);
    // Waits for the rewarded failure; by then the interstitial one must have been logged too.
    ASSERT_TRUE(s.RunUntil([&] { return s.h.LogContains("Rewarded ad failed to load with error: No fill."); }));
    EXPECT_TRUE(s.h.LogContains("Interstitial ad failed to load with error: No fill."));
    s.h.ClearLog();
    AdNetAInfo::IsAdInterstitial = "Show";
    // Leftovers of an earlier success: the close flag has to be cleared and the rewarded result
    // replaced, not merely left alone.
    AdNetAInfo::IsAdInterstitial_Close = "Closed";
    AdNetAInfo::IsVideoLoaded = "Show";
    AdNetAInfo::IsVideoShowed = "Show_Ok";
    s.Frame();
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial, "");
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "");
    EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "");
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "Show_Failed") << "the screen that asked answers with the no-ad note";
    // Only the interstitial request logs an error; the rewarded one is refused without a line.
    EXPECT_EQ(s.h.ErrorLines(), (std::vector<std::string>{"Interstitial ad is not ready yet."}));
    EXPECT_TRUE(s.h.InfoLines().empty()) << s.h.LogTail();
    // Two more seconds show that the requests were not kept for a later ad.
    s.Frames(120);
    EXPECT_TRUE(AdScene::Calls(AdNetwork::A, "show").empty());
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial, "");
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "");
}

TEST(AdNetAController, SeveralRequestsInOneFrameAreAllTakenInPassOrder) {
    AdScene s("latency=0,show=1");
    s.Build(true, true, false);
    // All three full-screen formats must be ready first; otherwise a request would be used up
    // without a show record.
    ASSERT_TRUE(s.RunUntil([] {
        return AdNetAInfo::IsAdInterstitial == "Yes" && AdNetAInfo::IsVideoLoaded == "Yes" &&
               AdNetAInfo::Rew_IsHandleAdLoaded == "Yes";
    }));
    AdSdkHost::ClearRecords();
    // Set in a different order from the one expected below, which shows that the controller's own
    // pass decides the order, not the order of the writes.
    AdNetAInfo::IsVideoLoaded = "Show";
    AdNetAInfo::BannerCmd = "Load";
    AdNetAInfo::IsAdInterstitial = "Show";
    AdNetAInfo::Rew_IsAdInterstitial = "Show";
    s.Frame();
    for (const AdFlag* f : {&AdNetAInfo::Rew_IsAdInterstitial, &AdNetAInfo::IsAdInterstitial,
                            &AdNetAInfo::IsVideoLoaded, &AdNetAInfo::BannerCmd}) {
        EXPECT_EQ(*f, "");
    }
    // The records carry the order in which the SDK was called: both interstitial kinds, then the
    // rewarded ad, then the banner.
    std::vector<std::string> order;
    for (const auto& r : AdSdkHost::Records()) order.push_back(r.action + " " + r.kind);
    EXPECT_EQ(order, (std::vector<std::string>{"show rewardedinterstitial", "show interstitial", "show rewarded",
                                               "load banner"}));
}

TEST(AdNetAController, BannerShowBeforeAnyLoadCreatesAndLoadsOne) {
    AdScene s("latency=0,banner.latency=0.5");
    s.Build(true, true, false);
    // Lets the components start, so that the banner's load is the newest record when it is
    // checked.
    s.Frames(3);
    AdNetAInfo::BannerCmd = "Show";
    s.Frame();
    EXPECT_EQ(AdNetAInfo::BannerCmd, "");
    ASSERT_TRUE(s.controller->bannerView);
    const auto loads = AdScene::Calls(AdNetwork::A, "load");
    ASSERT_FALSE(loads.empty());
    // Other formats have loaded by now too, so the banner is looked up as the last load and not
    // the only one.
    EXPECT_EQ(loads.back().kind, "banner");
    EXPECT_EQ(loads.back().unitId, s.controller->androidBanner);
    // The load takes 0.5 s, about 30 frames, and the banner appears by itself when it arrives; no
    // second "Show" is sent.
    ASSERT_TRUE(s.RunUntil([] { return AdSdkHost::BannerShown().shown; }));
    EXPECT_EQ(AdNetAInfo::IsHandleAdLoaded, "Yes");
    EXPECT_TRUE(s.h.LogContains("HandleAdLoaded event received."));

    // Hiding keeps the banner object. That is why the next "Show" brings it back within one frame
    // and the number of loads stays at the value taken earlier.
    AdNetAInfo::BannerCmd = "Hide";
    s.Frame();
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    EXPECT_TRUE(s.h.LogContains("HideBanner()"));
    AdNetAInfo::BannerCmd = "Show";
    s.Frame();
    EXPECT_TRUE(AdSdkHost::BannerShown().shown);
    EXPECT_EQ(AdScene::Calls(AdNetwork::A, "load").size(), loads.size()) << "showing an existing banner loads nothing";

    // A tap on the strip opens its landing page over the game until closed.
    s.h.ClearLog();
    ASSERT_TRUE(AdSdkHost::PressBanner());
    s.Frame();
    EXPECT_EQ(AdSdkHost::Overlay().kind, "Banner");
    EXPECT_FALSE(AdSdkHost::PressBanner()) << "one full-screen at a time";
    // The page does not close by itself: after half a second it is still up and waits for the
    // close button.
    s.Frames(30);
    EXPECT_TRUE(AdSdkHost::FullScreenShowing());
    AdSdkHost::PressClose();
    s.Frame();
    EXPECT_EQ(s.h.InfoLines(),
              (std::vector<std::string>{"HandleAdOpened event received", "HandleAdClosed event received"}));
}

TEST(AdNetAController, FailedBannerLoadIsReportedAndNotRetried) {
    AdScene s("latency=0,banner.fill=never");
    s.Build(true, true, false);
    // Given before the first frame, so the command has to wait in the flag until the controller
    // has started.
    AdNetAInfo::BannerCmd = "Load";
    // One second is ample for a retry to show up, as the load answers without delay.
    s.Frames(60);
    EXPECT_EQ(AdNetAInfo::IsHandleAdLoaded, "Failed");
    EXPECT_TRUE(s.h.LogContains("HandleFailedToReceiveAd event received "));
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    int bannerLoads = 0;
    // The comparison adds 1 for a banner load and 0 for the others.
    for (const auto& r : AdScene::Calls(AdNetwork::A, "load")) bannerLoads += r.kind == "banner";
    EXPECT_EQ(bannerLoads, 1);
}

// Each case compares the whole map of loaded ids, so a format that did not load, or an unexpected
// one, fails the test as well.
TEST(AdNetAController, UnitIdsAreTrimmedOrReplacedByTestIdsButTheAppOpenIdIsPassedAsIs) {
    struct Case {
        bool testMode;
        std::map<std::string, std::string> ids;  // kind -> unit id loaded
    };
    // The app-open id keeps its spaces in both cases, and test mode does not replace it either.
    const Case cases[] = {
        {false,
         {{"banner", "b-id"},
          {"interstitial", "i-id"},
          {"rewarded", "r-id"},
          {"rewardedinterstitial", "ri-id"},
          {"appopen", " o-id "}}},
        {true,
         {{"banner", AdTestIds::Banner},
          {"interstitial", AdTestIds::Interstitial},
          {"rewarded", AdTestIds::Rewarded},
          {"rewardedinterstitial", AdTestIds::RewardedInterstitial},
          {"appopen", " o-id "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testMode ? "test mode" : "live ids");
        AdScene s("latency=0");
        s.Build(true, true, false);
        // The components are awake but start in the first frame, so settings made here are in
        // place before any id is used.
        s.controller->IsTestMode = c.testMode;
        s.controller->androidBanner = "  b-id\t";
        s.controller->androidInterstitial = "i-id ";
        s.controller->androidRewardedVideo = "\nr-id";
        s.controller->Rew_androidInterstitial = " ri-id ";
        s.controller->android_OpenAds = " o-id ";
        // A banner loads only on command; the other four formats load by themselves.
        AdNetAInfo::BannerCmd = "Load";
        s.Frames(3);
        std::map<std::string, std::string> loaded;
        for (const auto& r : AdScene::Calls(AdNetwork::A, "load")) {
            // A second load of the same kind would overwrite the first, so the map holds the
            // latest id of each kind.
            loaded[r.kind] = r.unitId;
            // Every kind but app-open must carry the one keyword in its request.
            const std::vector<std::string> keywords =
                r.kind == "appopen" ? std::vector<std::string>{} : std::vector<std::string>{kAdRequestKeyword};
            EXPECT_EQ(r.keywords, keywords) << r.kind;
        }
        EXPECT_EQ(loaded, c.ids);
    }
}

// The two settings fail in different ways, one with a reason and one without, and each has its own
// log line. In both the flag must stay empty and the load must not be repeated.
TEST(AdNetAController, AFormatThatFailsToLoadNeverReportsReadyAndIsNotRetried) {
    struct Case {
        const char* config;
        const char* line;
    };
    const Case cases[] = {
        {"interstitial.fill=never", "Interstitial ad failed to load with error: No fill."},
        {"interstitial.fill=empty", "Interstitial ad failed to load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        AdScene s("latency=0");
        // Applied before Build, so the very first load already meets it.
        AdSdkHost::Configure(AdNetwork::A, c.config);
        s.Build(true, true, false);
        // "Yes" must not come, so the watch runs through all 600 frames, which is 10 s. The single
        // entry expected below means the flag did not change once.
        std::vector<std::string> seen = Watch(s, AdNetAInfo::IsAdInterstitial, "Yes", 600);
        EXPECT_EQ(seen, (std::vector<std::string>{""}));
        EXPECT_TRUE(s.h.LogContains(c.line)) << s.h.LogTail();
        int loads = 0;
        for (const auto& r : AdScene::Calls(AdNetwork::A, "load")) loads += r.kind == "interstitial";
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Yes") << "other formats are unaffected";
    }
}

// Four endings: watched to the end pays and reports "Show_Ok"; closed early or ended without a
// reward leaves the result empty; a failure to open reports "Show_Failed". Each of them must be
// followed by a reload.
TEST(AdNetAController, RewardedOutcomeDependsOnHowTheShowEnds) {
    struct Case {
        const char* config;
        // Presses close while the ad is up, which must cost the reward even though the ad is set
        // to complete.
        bool pressCloseEarly;
        const char* showed;
        std::vector<std::string> infoLines;
        std::vector<std::string> errorLines;
    };
    const Case cases[] = {
        {"rewarded.end=completed",
         false,
         "Show_Ok",
         {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
          "Rewarded ad paid 1200 USD.", "Rewarded ad rewarded the user. Type: coins, amount: 10.",
          "Rewarded ad full screen content closed.", "Rewarded ad loaded."},
         {}},
        {"rewarded.end=completed",
         true,
         "",
         {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
          "Rewarded ad paid 1200 USD.", "Rewarded ad full screen content closed.", "Rewarded ad loaded."},
         {}},
        {"rewarded.end=closed",
         false,
         "",
         {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
          "Rewarded ad paid 1200 USD.", "Rewarded ad full screen content closed.", "Rewarded ad loaded."},
         {}},
        {"rewarded.end=failed",
         false,
         "Show_Failed",
         {"Rewarded ad loaded."},
         {"Rewarded ad failed to open full screen content with error : Code: 0, Message: The ad "
          "failed to open., Domain: AdSdkA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + (c.pressCloseEarly ? " closed early" : ""));
        AdScene s("latency=0,show=2,rewarded.latency=0.5");
        AdSdkHost::Configure(AdNetwork::A, c.config);
        s.Build(true, true, false);
        ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::IsVideoLoaded == "Yes"; }));
        s.h.ClearLog();
        AdNetAInfo::IsVideoLoaded = "Show";
        // Enough for the request to be taken and the ad to open, but well short of its normal end.
        s.Frames(2);
        if (c.pressCloseEarly) {
            ASSERT_TRUE(AdSdkHost::FullScreenShowing());
            AdSdkHost::PressClose();
        }
        // The flag left "Yes" when the show was requested, so seeing it again means the next ad is
        // loaded. This wait therefore covers the end of the show as well, and the reload's line is
        // part of the expected log.
        ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::IsVideoLoaded == "Yes"; })) << "reloaded after the show";
        // The new scene reset this flag to "", so an empty value here means no result was written.
        EXPECT_EQ(AdNetAInfo::IsVideoShowed, c.showed);
        EXPECT_EQ(s.h.InfoLines(), c.infoLines);
        EXPECT_EQ(s.h.ErrorLines(), c.errorLines);
    }
}

// Both the payment and the close start a load, hence two for a single show.
TEST(AdNetAController, RewardedInterstitialThatPaysAndClosesStartsTwoLoads) {
    AdScene s("latency=0,show=1,rewardedinterstitial.latency=0.5");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::Rew_IsHandleAdLoaded == "Yes"; }));
    EXPECT_TRUE(s.h.LogContains("Rewarded HandleAdLoaded event received."));
    // Removes the start-up loads, so the count further down holds only those caused by this show.
    AdSdkHost::ClearRecords();
    s.h.ClearLog();
    // Values as an earlier show leaves them; taking the request must clear both, or the old reward
    // could be read as a new one.
    AdNetAInfo::Rew_IsAdInterstitial_Close = "Close";
    AdNetAInfo::Rew_IsAdInterstitial_Showed = "Show_Ok";
    AdNetAInfo::Rew_IsAdInterstitial = "Show";
    s.Frame();
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial, "");
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial_Close, "");
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial_Showed, "");
    ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::Rew_IsAdInterstitial_Close == "Close"; }));
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial_Showed, "Show_Ok");
    // Loads are recorded when they are requested. Their answers take 0.5 s, so no "loaded" line is
    // in the log yet.
    EXPECT_EQ(AdScene::Calls(AdNetwork::A, "load").size(), 2u);
    EXPECT_EQ(s.h.InfoLines(), (std::vector<std::string>{
                                   "Rewarded interstitial ad full screen content opened.",
                                   "Rewarded interstitial ad has received a paid event.",
                                   "Reward the user",
                                   "Rewarded interstitial ad full screen content closed.",
                               }));
    // Both reloads arrive; the first "Yes" is written again.
    s.Frames(60);
    EXPECT_EQ(AdNetAInfo::Rew_IsHandleAdLoaded, "Yes");

    // A show that fails to open: "Close", a reload, no reward.
    AdSdkHost::Configure(AdNetwork::A, "rewardedinterstitial.end=failed");
    AdNetAInfo::Rew_IsAdInterstitial = "Show";
    s.Frame();
    s.Frames(2);
    // The same text was left by the first show, but taking a request clears it, so this "Close"
    // was written by the failed one.
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial_Close, "Close");
    // Empty again after the earlier "Show_Ok": the request cleared it and the failure wrote
    // nothing.
    EXPECT_EQ(AdNetAInfo::Rew_IsAdInterstitial_Showed, "");
    EXPECT_TRUE(s.h.LogContains("Rewarded interstitial ad failed to open full screen content."));
}

// The count of handlers on the ad's reward event shows when the component attaches and detaches: 0
// when just added, 1 after it starts, 0 once destroyed.
TEST(AdNetAController, RewardedVideoCallBackAttachesToTheRewardEventWhileItLives) {
    AdScene s("latency=0");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return AdNetAInfo::IsVideoLoaded == "Yes"; }));
    // The same ad object is held throughout, so all three counts are about one event.
    auto ad = s.controller->rewardedAd.load();
    ASSERT_TRUE(ad);
    GameObject* holder = Engine::Instance().CreateObject("RewardHolder");
    holder->AddComponent<RewardedVideoCallBack>();
    // Adding the component is not enough; it attaches in the next frame.
    EXPECT_EQ(ad->OnUserEarnedReward.Count(), 0u);
    s.Frame();
    EXPECT_EQ(ad->OnUserEarnedReward.Count(), 1u);
    Engine::Instance().Destroy(holder);
    // The frame lets the destruction run its course before the count is read.
    s.Frame();
    EXPECT_EQ(ad->OnUserEarnedReward.Count(), 0u);
}

// Destroys the controller between a load's request and its answer. The late answers must then
// neither log nor touch the flags.
TEST(AdNetAController, EventsForADestroyedControllerAreDropped) {
    AdScene s("latency=0.5");
    s.Build(true, true, false);
    // 40 frames are 0.67 s: past the 0.5 s of the initialisation, but before the answers of the
    // loads that follow it, due at about 1 s.
    s.Frames(40);  // initialised, loads under way
    Engine::Instance().Destroy(s.root);
    s.Frame();
    EXPECT_EQ(AdNetAController::instance, nullptr);
    s.h.ClearLog();
    // Two seconds, long enough for every pending load to answer.
    s.Frames(120);
    // The app-open manager outlives the controller; the controller's handlers do nothing.
    for (const char* line :
         {"Interstitial ad loaded.", "Rewarded ad loaded.", "Rewarded HandleAdLoaded event received."}) {
        EXPECT_FALSE(s.h.LogContains(line)) << s.h.LogTail();
    }
    const auto info = s.h.InfoLines();
    // The counter-check: the app-open ad's answer does arrive, so the lines absent above are
    // missing because the controller is gone and not because the SDK fell silent.
    EXPECT_TRUE(std::any_of(info.begin(), info.end(), [](const std::string& l) {
        return l.starts_with("App open ad loaded with response : { ResponseId: sim-appopen-");
    })) << s.h.LogTail();
    EXPECT_EQ(AdNetAInfo::Rew_IsHandleAdLoaded, "");
}

}  // namespace
