// The lobby: free coins for a rewarded ad (which network is asked, paying
// exactly once, storing at once, the message), the web pages, quitting and the
// way to the slot table.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "screens/Cs_MsgTip.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"

using screens_test::ScreensTest;

namespace {

// Drives a real lobby against simulated ad networks: tests press buttons by name, run frames until
// a condition holds, then read the outcome from the shared static holders, the saved strings and
// the message box. OpenLobby comes before any use of `lobby`, Tip or TipShown, since the pointer
// is null until then. The holders are static, so a test that loops over whole cases resets the
// engine and the holders before it opens the next lobby.
class LobbyTest : public ScreensTest {
protected:
    // Set anew by each OpenLobby. Tests that leave for the table ask Lobby() again instead of
    // reading this pointer.
    MyLobby* lobby = nullptr;

    // Ads running first (so readiness can be awaited), then the lobby.
    void OpenLobby(std::string_view a, std::string_view b, bool waitA, bool waitB) {
        UseAds(a, b);
        BuildAdObject();
        // A false flag makes its half of the condition true at once. A network configured never to
        // fill needs false here, or the wait runs out and the assertion fails.
        ASSERT_TRUE(h.RunUntil([&] { return (!waitA || ReadyA()) && (!waitB || ReadyB()); }, 1200));
        ASSERT_NE(h.Instantiate(paths::kLobby), nullptr);
        h.Frame();
        lobby = LobbyComponent();
        ASSERT_NE(lobby, nullptr);
    }

    static bool ReadyA() { return AdNetAInfo::IsVideoLoaded == "Yes"; }
    // The null check lets this be asked before the network object exists.
    static bool ReadyB() { return Ads::MyAdNetB && Ads::MyAdNetB->IsReadyShow(); }

    Cs_MsgTip* Tip() const { return lobby->Cs_Tip; }
    bool TipShown() const { return lobby->MsgTip->activeSelf(); }

    // Waits for `paid` rewards in all, then closes the reward message.
    void AwaitPaid(int paid) {
        // Counts from a starting balance of 10000, so `paid` = 2 waits for exactly 16000. The test
        // is equality, so a balance that has already gone past the expected sum fails instead of
        // passing.
        ASSERT_TRUE(h.RunUntil([&] { return GsData::MyCoins == 10000 + 3000 * paid; }, 3000));
        // With `paid` = 0 no box is up yet. After a reward the box covers the lobby, and the next
        // press would not reach its button.
        if (TipShown()) {
            ASSERT_TRUE(h.Press("Btn_OK"));
        }
    }
};

TEST_F(LobbyTest, BothNetworksReadyTakeTurnsStartingWithB) {
    OpenLobby("", "", true, true);
    for (int press = 0; press < 3; ++press) {
        AwaitPaid(press);
        // Both must be ready at each press: with only one ready, that one is asked whatever the
        // turn, and the sequence would show nothing about alternation.
        ASSERT_TRUE(h.RunUntil([] { return ReadyA() && ReadyB(); }, 2000));
        ASSERT_TRUE(h.Press("BTN_FreeCoins")) << "press " << press;
        EXPECT_EQ(Ads::Ads_mode, "Coins");
    }
    AwaitPaid(3);
    EXPECT_EQ(RewardedShows(), (std::vector<std::string>{"B", "A", "B"}));
}

TEST_F(LobbyTest, OnlyNetworkAReadyIsAskedWhateverTheAlternation) {
    OpenLobby("", "", true, true);
    // One press with both ready moves the alternation on to network A...
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    ASSERT_EQ(lobby->NextNetworkForTests(), 1);
    // ...then network B stops filling, so after its show it never reloads.
    ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::B, "rewardedVideo.fill=never"));
    AwaitPaid(1);
    ASSERT_TRUE(h.RunUntil([] { return !ReadyB(); }, 3000));
    // Drops the first show, made by network B, so the final list holds only the two presses below.
    AdSdkHost::ClearRecords();
    // Two presses are needed: the first falls on A's turn anyway, and only the second shows that A
    // is asked again.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(h.RunUntil([] { return ReadyA(); }, 3000));
        ASSERT_TRUE(h.Press("BTN_FreeCoins"));
        EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Show");
        EXPECT_EQ(lobby->NextNetworkForTests(), 1) << "the alternation is left alone";
        // Network B's show already paid once, so these wait for 16000 and then 19000.
        AwaitPaid(2 + press);
    }
    EXPECT_EQ(RewardedShows(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(LobbyTest, WatchedAdPaysThreeThousandOnceAndStoresItAtOnce) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool waitA;
        bool waitB;
    };
    const Case cases[] = {
        {"network B", "rewarded.fill=never", "", false, true},
        {"network A", "", "rewardedVideo.fill=never", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        // Set after the holders are reset, which would otherwise overwrite it, and before the
        // lobby opens.
        GsData::MyCoins = 12000;
        OpenLobby(c.a, c.b, c.waitA, c.waitB);
        ASSERT_TRUE(h.Press("BTN_FreeCoins"));
        // Waits for any change rather than for 15000, so the checks below see the very frame that
        // paid, and a wrong amount shows up as a mismatch there.
        ASSERT_TRUE(h.RunUntil([] { return GsData::MyCoins != 12000; }, 3000));
        // Paid, stored, shown and the outcome consumed in the same frame.
        EXPECT_EQ(GsData::MyCoins, 15000);
        EXPECT_EQ(SavedString("Vorn_Credit"), "15000");
        EXPECT_EQ(lobby->Txt_MyCoins->text, "15,000");
        EXPECT_EQ(AdNetBInfo::Ads_Flow == "ShowAds_OK", false);
        EXPECT_EQ(AdNetAInfo::IsVideoShowed == "Show_Ok", false);
        EXPECT_TRUE(TipShown());
        EXPECT_EQ(Tip()->Tx_Note->text, "+ 3,000\n\n金幣：15,000");
        EXPECT_EQ(Tip()->Go_Mode, "Nothing");
        EXPECT_TRUE(Tip()->Btn_OK->activeSelf());
        EXPECT_EQ(Tip()->Tx_OK->text, "確定");
        EXPECT_FALSE(Tip()->Btn_GO->activeSelf());
        EXPECT_FALSE(Tip()->Btn_NO->activeSelf());
        EXPECT_EQ(Ads::Ads_mode, "Coins");
        // An outcome left unconsumed would pay again in these frames and move the balance to
        // 18000.
        h.Frames(120);
        EXPECT_EQ(GsData::MyCoins, 15000) << "paid once";
        ASSERT_TRUE(h.Press("Btn_OK"));
        EXPECT_FALSE(TipShown());
    }
}

TEST_F(LobbyTest, FreeCoinsOnTheLargestCreditKeepItInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    OpenLobby("fill=never", "fill=never", false, false);
    // Only 100 below the limit, so adding 3000 would pass it by 2900; the sum has to stop at the
    // maximum.
    GsData::MyCoins = kMax - 100;
    // The outcome is planted by hand, with no ad shown. The lobby acts on it only while the mode
    // is "Coins".
    Ads::Ads_mode = "Coins";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    h.Frame();
    EXPECT_EQ(GsData::MyCoins, kMax);
    EXPECT_EQ(SavedString("Vorn_Credit"), std::to_string(kMax));
}

TEST_F(LobbyTest, AVideoThatCannotOpenIsAnsweredWithTheNoAdNote) {
    GsData::LanguageMode = 1;
    OpenLobby("fill=never", "fill=never", false, false);
    for (const bool networkB : {true, false}) {
        SCOPED_TRACE(networkB ? "network B" : "network A");
        Ads::Ads_mode = "Coins";
        if (networkB) {
            AdNetBInfo::Ads_Flow = "ShowAds_Failed";
        } else {
            AdNetAInfo::IsVideoShowed = "Show_Failed";
        }
        h.Frame();
        ASSERT_TRUE(TipShown());
        EXPECT_EQ(Tip()->Tx_Note->text, "Sorry! No Ad Video. \n\nPlease try again later!");
        EXPECT_EQ(GsData::MyCoins, 10000);
        EXPECT_EQ(AdNetBInfo::Ads_Flow == "ShowAds_Failed" || AdNetAInfo::IsVideoShowed == "Show_Failed", false);
        // Closes the note so that the second pass sees one raised by its own network's failure.
        ASSERT_TRUE(h.Press("Btn_OK"));
    }
}

TEST_F(LobbyTest, RewardForAnotherPurposeIsLeftForItsScreen) {
    OpenLobby("fill=never", "fill=never", false, false);
    Ads::Ads_mode = "Double_Coins";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    AdNetAInfo::IsVideoShowed = "Show_Ok";
    // Several frames give the lobby repeated chances to take the outcomes; both must still be
    // there afterwards.
    h.Frames(3);
    EXPECT_EQ(GsData::MyCoins, 10000);
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "ShowAds_OK");
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "Show_Ok");
    // Both outcomes for "Coins" in one frame: network B's is paid first, A's next frame.
    Ads::Ads_mode = "Coins";
    h.Frame();
    EXPECT_EQ(GsData::MyCoins, 13000);
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "");
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "Show_Ok");
    h.Frame();
    EXPECT_EQ(GsData::MyCoins, 16000);
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "");
}

TEST_F(LobbyTest, NoAdReadyTellsThePlayerInTheirLanguage) {
    struct Case {
        int32_t mode;
        const char* text;
        const char* ok;
    };
    const Case cases[] = {
        {1, "Sorry! No Ad Video. \n\nPlease try again later!", "OK"},
        {0, "目前無廣告!!\n\n並請開啟手機網路！", "確定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        // The reset comes first and the language second, so the lobby opens in the language of the
        // case.
        GsData::LanguageMode = c.mode;
        OpenLobby("fill=never", "fill=never", false, false);
        ASSERT_TRUE(h.Press("BTN_FreeCoins"));
        EXPECT_TRUE(TipShown());
        EXPECT_EQ(Tip()->Tx_Note->text, c.text);
        EXPECT_EQ(Tip()->Tx_OK->text, c.ok);
        EXPECT_EQ(Ads::Ads_mode, "Coins");
        EXPECT_TRUE(RewardedShows().empty());
        // The box covers the lobby until it is closed.
        EXPECT_FALSE(h.Press("BTN_PlayVornFruit"));
        ASSERT_TRUE(h.Press("Btn_OK"));
        EXPECT_FALSE(TipShown());
    }
}

TEST_F(LobbyTest, WebButtonsOpenTheirPagesAndQuitEndsTheApp) {
    OpenLobby("fill=never", "fill=never", false, false);
    std::vector<std::string> opened;
    // Records each address instead of opening it, in press order, which is the order `expected`
    // lists.
    Device::SetOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
    for (const char* name : {"BTN_Policy", "BTN_MoreGame", "BTN_Down_Murrow", "BTN_Down_Pollik"}) {
        EXPECT_TRUE(h.Press(name)) << name;
    }
    const std::vector<std::string> expected = {LobbyPages::Policy, LobbyPages::MoreGame, LobbyPages::Murrow,
                                               LobbyPages::Pollik};
    EXPECT_EQ(opened, expected);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address begins with this prefix.
    for (const std::string& url : opened) EXPECT_EQ(url.rfind("https://example.com/", 0), 0u) << url;
    EXPECT_FALSE(Device::QuitRequested());
    ASSERT_TRUE(h.Press("BTN_QUIT"));
    EXPECT_TRUE(Device::QuitRequested());
}

TEST_F(LobbyTest, PlayOpensTheTableWithTheLobbyBalance) {
    GsData::LanguageMode = 1;
    GsData::MyCoins = 4321;
    OpenLobby("fill=never", "fill=never", false, false);
    EXPECT_EQ(lobby->Txt_MyCoins->text, "4,321");
    ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
    EXPECT_FALSE(h.Press("BTN_PlayVornFruit")) << "one press opens one table";
    h.Frames(2);
    EXPECT_EQ(Lobby(), nullptr);
    // Language mode 1 leads to the English table, hence this object name.
    ASSERT_NE(h.Find("Tasmel_UI_En"), nullptr);
    EXPECT_EQ(Vorn_Data::MyCoins, 4321);
}

TEST_F(LobbyTest, LobbyStaysWhenTheTableCannotBeBuilt) {
    OpenLobby("fill=never", "fill=never", false, false);
    // Only the lobby's template is registered again, so the table has nothing to be built from.
    Templates::Clear();
    RegisterLobbyTemplates();
    ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
    h.Frames(2);
    EXPECT_NE(Lobby(), nullptr);
    EXPECT_FALSE(h.ErrorLines().empty());
    screens_test::RegisterScreens();
    // The same lobby must accept a second press: the guard that lets one press open one table may
    // not stay set after a failed attempt.
    ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
    h.Frame();
    EXPECT_EQ(Lobby(), nullptr);
}

}  // namespace
