// The start-up screen: language from the device, the stored credit loaded or
// created, the screen request, and the one start-up ad with every way it can
// end (or not end) before the lobby opens.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/NumberFormat.h"
#include "screens/ScreensFixture.h"
#include "slot_core/MyTools.h"
#include "slot_core/PendingWin.h"

using screens_test::ScreensTest;

namespace {

// Steps the program frame by frame against simulated ads and an in-memory store, and checks what
// the start-up screen leaves behind. A test first sets the saved data, language and ad behaviour,
// then builds the scene, because the first frame already reads them. Launch and LaunchScreenOnly
// fill the loading pointer, which RunToLobby reads between frames until the lobby exists. Results
// are read from shared static state such as GsData, AdNetAInfo and AdNetBInfo, so tests that loop
// over cases reset the engine and the holders at the top of each pass.
class StartUp : public ScreensTest {
protected:
    GameObject* screen = nullptr;
    Loading* loading = nullptr;

    void Launch() {
        screen = BuildFirstScene();
        loading = screen->GetComponent<Loading>();
        ASSERT_NE(loading, nullptr);
    }
    // For tests that have already called BuildAdObject and let an ad load; the full first scene
    // would bring its own ad object.
    void LaunchScreenOnly() {
        screen = BuildStartUpScreen();
        loading = screen->GetComponent<Loading>();
        ASSERT_NE(loading, nullptr);
    }

    // Runs frames until the lobby is open; returns the blink count the
    // start-up screen had before the frame that opened it (-1: never opened).
    // onFrame runs after every frame while the start-up screen still lives.
    int RunToLobby(int maxFrames = 6000, const std::function<void()>& onFrame = {}) {
        for (int i = 0; i < maxFrames; ++i) {
            // Taken before the frame, since the screen that owns loading goes away when the lobby
            // opens and must not be read after that.
            const int before = loading->Tcnt;
            h.Frame();
            if (Lobby()) return before;
            // Runs after the lobby check, so the hook does not see the opening frame. The default
            // is an empty std::function, which would throw if called.
            if (onFrame) onFrame();
        }
        // ASSERT macros need a void function, so the failure is recorded here and -1 is returned.
        // Recording it matters: -1 on its own would pass a caller's upper bound such as
        // EXPECT_LE(before, 17).
        ADD_FAILURE() << "lobby never opened; Pa " << loading->Pa << ", Tcnt " << loading->Tcnt << "\n" << h.LogTail();
        return -1;
    }
};

TEST_F(StartUp, StoredCreditIsLoadedOrReplacedAndTheLobbyShowsIt) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: no key
        int64_t coins;
        const char* savedAfter;
        bool errorLogged;
    };
    // The limit lies between 99 and 100. 5000000000 is above 4294967296, so a 32-bit read would
    // turn it into 705032704. "12abc" must be refused as a whole, not read as 12.
    const Case cases[] = {
        {"fresh install", nullptr, 10000, "10000", false},
        {"99 is too low", "99", 10000, "10000", false},
        {"100 is kept", "100", 100, "100", false},
        // No play takes the credit below 0, so a negative one is reported.
        {"negative is replaced", "-250", 10000, "10000", true},
        {"beyond 32 bits is kept whole", "5000000000", 5000000000, "5000000000", false},
        {"not a number starts afresh", "12abc", 10000, "10000", true},
        {"empty text starts afresh", "", 10000, "10000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        auto store = std::make_shared<MemoryPreferenceStore>();
        // A null entry leaves the key out, which is a normal first run without an error line; a
        // key holding empty text is reported.
        if (c.stored) {
            store->SetString("Vorn_Credit", c.stored);
            store->Save();
        }
        h.UseStore(store);
        // Some rows log a credit error on purpose, and it must not count against the next row.
        h.ClearLog();
        UseAds("fill=never", "fill=never");
        Launch();
        // One frame must be enough both to load the credit and to write the accepted or replaced
        // value back.
        h.Frame();
        EXPECT_EQ(GsData::MyCoins, c.coins);
        EXPECT_EQ(SavedString("Vorn_Credit"), c.savedAfter);
        bool creditError = false;
        for (const std::string& line : h.ErrorLines()) creditError |= line.find("Vorn_Credit") != std::string::npos;
        EXPECT_EQ(creditError, c.errorLogged) << h.LogTail();
        ASSERT_GE(RunToLobby(), 0);
        h.Frame();  // the lobby's first frame
        EXPECT_EQ(TextOf(Lobby(), "Txt_MyCoins"), NumberFormat::Grouped(c.coins));
    }
}

TEST_F(StartUp, AWinOwedByTheLastRunIsAddedOnceAndTheSumStopsAtTheLargestCredit) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* credit;
        const char* owed;
        int64_t coins;
    };
    // 9920 + 100 gives 10020. The second and third sums would overflow int64_t, so they stop at
    // kMax. The last row fixes the order: 50 alone is below 100 and would be replaced by 10000,
    // giving 10070 with the win, but the win is added first and 120 is kept.
    const Case cases[] = {
        {"9920", "100", 10020},
        {"9223372036854775807", "1", kMax},
        {"9223372036854775000", "9223372036854775000", kMax},
        {"50", "70", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.credit) + " + " + c.owed);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        PendingWin::Reset();
        auto store = std::make_shared<MemoryPreferenceStore>();
        store->SetString("Vorn_Credit", c.credit);
        store->SetString(PendingWin::kKey, c.owed);
        store->Save();
        h.UseStore(store);
        UseAds("fill=never", "fill=never");
        Launch();
        h.Frame();
        EXPECT_EQ(GsData::MyCoins, c.coins);
        EXPECT_EQ(SavedString("Vorn_Credit"), std::to_string(c.coins));
        // The paid amount is saved as 0 along with the new credit; left in the store, it would be
        // added again at the next start.
        EXPECT_EQ(SavedString(PendingWin::kKey), "0") << "added back once";
    }
}

TEST_F(StartUp, RequestsThePortraitScreenAndKeepsTheDeviceAwake) {
    UseAds("fill=never", "fill=never");
    Launch();
    h.Frame();
    EXPECT_EQ(Device::RequestedWidth(), 640);
    EXPECT_EQ(Device::RequestedHeight(), 960);
    EXPECT_TRUE(Device::RequestedFullScreen());
    EXPECT_TRUE(Device::NeverSleep());
}

TEST_F(StartUp, LanguageFromTheDeviceChoosesTextsAndTable) {
    struct Case {
        const char* tag;
        int32_t mode;
        const char* table;  // root object of the table opened from the lobby
        const char* playLabel;
    };
    // The "zh" prefix does not decide the mode: zh, zh_TW and zh_HK give 0, while zh_CN and zh_SG
    // give 1 like the other languages. The last tag carries an encoding suffix.
    const Case cases[] = {
        {"zh_TW", 0, "Tasmel_UI", "開始遊戲"},      {"zh_HK", 0, "Tasmel_UI", "開始遊戲"},
        {"zh", 0, "Tasmel_UI", "開始遊戲"},         {"zh_CN", 1, "Tasmel_UI_En", "PLAY"},
        {"zh_SG", 1, "Tasmel_UI_En", "PLAY"},       {"en_US", 1, "Tasmel_UI_En", "PLAY"},
        {"fr_FR.UTF-8", 1, "Tasmel_UI_En", "PLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        // Must come before the first frame, which sets LanguageMode.
        Device::SetLanguageOverride(c.tag);
        UseAds("fill=never", "fill=never");
        Launch();
        h.Frame();
        EXPECT_EQ(GsData::LanguageMode, c.mode);
        ASSERT_GE(RunToLobby(), 0);
        EXPECT_EQ(TextOf(Lobby(), "BTN_PlayVornFruit_Label"), c.playLabel);
        ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
        h.Frame();
        EXPECT_NE(h.Find(c.table), nullptr);
        EXPECT_EQ(Lobby(), nullptr) << "the lobby is destroyed when the table opens";
    }
}

TEST_F(StartUp, AppOpenAdReadyInTheFirstFrameIsShownAndTheLobbyOpensWhenItEnds) {
    UseAds("latency=0.2", "fill=never");
    BuildAdObject();
    AppOpenAdManager* manager = AppOpenAdManager::Instance();
    // The ad loads while no start-up screen exists, so it is ready when that screen runs its first
    // frame.
    ASSERT_TRUE(h.RunUntil([&] { return manager->IsAdAvailable(); }, 600));
    LaunchScreenOnly();
    h.Frame();
    EXPECT_EQ(loading->Pa, "ad_02");
    EXPECT_EQ(manager->IsShowIngAd(), 1);

    bool opened = false;
    for (int i = 0; i < 3000 && !opened; ++i) {
        // The step is read on both sides of the frame. With the lobby still closed neither value
        // may be above 2, so the lobby has to open in the very frame that takes the step past 2.
        const int stepBefore = manager->IsShowIngAd();
        h.Frame();
        opened = Lobby() != nullptr;
        if (opened) {
            EXPECT_GT(manager->IsShowIngAd(), 2);
        } else {
            EXPECT_LE(manager->IsShowIngAd(), 2) << "step above 2 seen and the lobby still closed";
            EXPECT_LE(stepBefore, 2);
        }
    }
    ASSERT_TRUE(opened) << h.LogTail();
    EXPECT_EQ(AdNetAInfo::BannerCmd, "Load");
}

TEST_F(StartUp, WithoutAnyAdTheLobbyOpensAtTheSixteenthBlink) {
    UseAds("appopen.fill=never", "video.fill=never");
    Launch();
    const float start = Time::time();
    // The count is from before the opening frame, so 15 means that the sixteenth blink opened the
    // lobby.
    EXPECT_EQ(RunToLobby(), 15);
    // Sixteen blinks in at least 4.96 seconds make 0.31 seconds or more for each on average.
    EXPECT_GE(Time::time() - start, 4.96f);
    for (const AdSdkRecord& r : AdSdkHost::Records()) EXPECT_NE(r.action, "show") << r.kind;
    // The banner is asked for on the way to the lobby and the controller loads it.
    EXPECT_EQ(AdNetAInfo::BannerCmd, "Load");
    EXPECT_TRUE(h.RunUntil([] { return AdSdkHost::BannerShown().shown; }, 600));
}

TEST_F(StartUp, SkippedNetworkBInterstitialOpensTheLobbyAtOnceWithBothFlagsCleared) {
    UseAds("appopen.fill=never", "video.end=skipped");
    Launch();
    // Set beforehand, so that the empty value checked at the end proves a clearing and not a flag
    // that was empty all along.
    AdNetAInfo::IsAdInterstitial_Close = "Closed";
    int framesSkippedAndWaiting = 0;
    bool sawShow = false;
    const int before = RunToLobby(6000, [&] {
        if (loading->Pa == "ad_03") sawShow = true;
        // Counts frames that end with the skip reported and the lobby still closed. One is
        // allowed, because the report can arrive during a frame; the next frame must act on it.
        if (AdNetBInfo::Ads_Flow == "Video_ShowAds_Skipped") ++framesSkippedAndWaiting;
    });
    // Without an ad the count would be 15, so 16 or more shows that the screen waited for the ad.
    // It also rejects -1.
    ASSERT_GE(before, 16);
    EXPECT_TRUE(sawShow);
    EXPECT_LE(framesSkippedAndWaiting, 1);
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "");
    EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "");
}

TEST_F(StartUp, AdThatNeverEndsReleasesTheScreenAfterHundredBlinks) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool preloadAppOpen;
        bool reported;  // a failure network B reports ends the wait at once
    };
    const Case cases[] = {
        {"network B show fails", "appopen.fill=never", "video.end=failed", false, true},
        {"network B show never reports", "appopen.fill=never", "video.end=never", false, false},
        {"app-open ad never reports", "latency=0.2,appopen.end=never", "fill=never", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        UseAds(c.a, c.b);
        // The app-open ad has to be ready before the screen's first frame to be the one shown; the
        // network B cases load theirs during the wait.
        if (c.preloadAppOpen) {
            BuildAdObject();
            ASSERT_TRUE(h.RunUntil([] { return AppOpenAdManager::Instance()->IsAdAvailable(); }, 600));
            LaunchScreenOnly();
        } else {
            Launch();
        }
        // The player closes a stuck overlay; the ad still never reports its end.
        const int before = RunToLobby(8000, [] {
            if (AdSdkHost::FullScreenShowing()) AdSdkHost::PressClose();
        });
        if (c.reported) {
            EXPECT_LE(before, 17) << "the lobby opens when the failure is reported";
        } else {
            // The wait ends by count alone, so the number is exact, unlike the reported failure,
            // which may come a blink or so after the sixteenth.
            EXPECT_EQ(before, 100);
        }
    }
}

}  // namespace
