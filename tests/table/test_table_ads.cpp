// The table's choice between the two ad networks: the alternation bits of the
// table and of the double-coins panel, and the panel's own rules.
#include "TableFixture.h"
#include "ads/AdNetBAgent.h"
#include "platform/Tween.h"

namespace table_test {
namespace {

// Network A is driven through its flag strings, network B through an agent made on demand, so a
// test can set each one ready on its own.
class TableAdsTest : public TableTest {
protected:
    // Borrowed from the scene and reused by ReadyB. After a relaunch it must be set to null, or
    // ReadyB would write to the agent of the scene before.
    AdNetBAgent* netB = nullptr;
    void ReadyB(bool interstitial, bool rewarded) {
        if (!netB) {
            netB = Engine::Instance().CreateObject("AdsRoot")->AddComponent<AdNetBAgent>();
            Ads::MyAdNetB = netB;
        }
        netB->I_IsReady = interstitial;
        netB->R_IsReady = rewarded;
    }
    // Which network the last request went to: B's agent writes Ads_Flow at
    // once, A's request is the "Show" flag.
    std::string Asked() {
        // Reading clears B's trace but not A's "Show". A test that asks again must set A's flag
        // back to "Yes" first, or the next answer still contains "A"; a request to both would read
        // "BA".
        std::string who;
        if (AdNetBInfo::Ads_Flow == "ShowRewardAds" || AdNetBInfo::Ads_Flow == "Video_ShowAds") who += "B";
        if (AdNetAInfo::IsVideoLoaded == "Show" || AdNetAInfo::IsAdInterstitial == "Show") who += "A";
        AdNetBInfo::Ads_Flow = "nothing";
        return who;
    }
};

// The table's bit starts at 0, which means B. The turns run 0 to B, 1 to A by the interstitial, 0
// to B, 1 to A by ShowAds, and end at 0 again.
TEST_F(TableAdsTest, BothReadyAlternateWithTheTablesBitAndAnInterstitialFlipsItToo) {
    Open();
    ReadyB(true, true);
    AdNetAInfo::IsVideoLoaded = "Yes";
    AdNetAInfo::IsAdInterstitial = "Yes";
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    EXPECT_EQ(Asked(), "B") << "a new table asks network B first";
    EXPECT_EQ(table->Ads_mode, 1);
    EXPECT_TRUE(table->ShowAppAds());
    EXPECT_EQ(Asked(), "A") << "the interstitial takes the next turn";
    EXPECT_EQ(table->Ads_mode, 0);
    AdNetAInfo::IsAdInterstitial = "Yes";
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    EXPECT_EQ(Asked(), "B") << "the network the interstitial did not use";
    table->ShowAds();
    EXPECT_EQ(Asked(), "A");
    EXPECT_EQ(table->Ads_mode, 0);
}

TEST_F(TableAdsTest, OneNetworkReadyIsUsedEveryTimeAndNoBitMoves) {
    struct Case {
        const char* name;
        bool a, b;
        const char* asked;
    };
    for (const Case c : {Case{"only A", true, false, "A"}, Case{"only B", false, true, "B"}}) {
        SCOPED_TRACE(c.name);
        Relaunch();
        netB = nullptr;
        Open();
        // In the "only A" case B's agent exists but is not ready, so the choice must go by its
        // ready flags and not by its presence.
        ReadyB(c.b, c.b);
        for (int i = 0; i < 3; ++i) {
            if (c.a) {
                AdNetAInfo::IsVideoLoaded = "Yes";
                AdNetAInfo::IsAdInterstitial = "Yes";
            }
            table->Fun_Btn_FreeCoins();
            EXPECT_EQ(Asked(), c.asked);
            EXPECT_TRUE(table->ShowAppAds());
            EXPECT_EQ(Asked(), c.asked);
            table->cs_freecoins->Set_FreeCoins(100);
            table->cs_freecoins->Fun_Btn_GetCoins();
            EXPECT_EQ(Asked(), c.asked);
        }
        // The bits stay at their starting values, 0 for the table and 1 for the panel. A bit moves
        // only when both networks could serve, so a lone network does not use up the other's turn.
        EXPECT_EQ(table->Ads_mode, 0);
        EXPECT_EQ(table->cs_freecoins->Ads_mode, 1);
    }
}

TEST_F(TableAdsTest, NothingReadyAsksNothingAndShowAppAdsSaysSo) {
    Open();
    // ReadyB is not called in this test, so the table also has to cope without any agent for B
    // made here.
    EXPECT_FALSE(table->ShowAppAds());
    table->ShowAds();
    EXPECT_EQ(Asked(), "");
    EXPECT_EQ(table->Ads_mode, 0);
}

// The panel's bit starts at 1, which means A, the reverse of the table's. The first request goes
// to A and sets it to 0, the second goes to B and sets it back to 1.
TEST_F(TableAdsTest, PanelAsksNetworkAFirstWithItsOwnBitAndSetsTheDoublePurpose) {
    Open();
    ReadyB(false, true);
    AdNetAInfo::IsVideoLoaded = "Yes";
    Cs_FreeCoins* panel = table->cs_freecoins;
    ASSERT_TRUE(panel->Set_FreeCoins(250));
    EXPECT_TRUE(Shown(panel->gameObject()));
    EXPECT_EQ(panel->Txt_FreeCoins->text, "250 x 2");
    ASSERT_TRUE(h.Press("Btn_GetCoins"));
    EXPECT_EQ(Asked(), "A");
    EXPECT_EQ(panel->Ads_mode, 0);
    EXPECT_EQ(table->Ads_mode, 0) << "the table's bit is its own";
    EXPECT_EQ(Ads::Ads_mode, "Double_Coins");
    EXPECT_FALSE(Shown(panel->gameObject()));
    // A's flag was left at "Show" by the first request. Set to "Yes" again, both networks are
    // ready, so it is the bit that picks B and not a lack of choice.
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(panel->Set_FreeCoins(250));
    ASSERT_TRUE(h.Press("Btn_GetCoins"));
    EXPECT_EQ(Asked(), "B");
    EXPECT_EQ(panel->Ads_mode, 1);
}

TEST_F(TableAdsTest, PanelRulesForZeroNoAdAndClose) {
    Open();
    Cs_FreeCoins* panel = table->cs_freecoins;
    panel->Txt_FreeCoins->text = "untouched";
    // A prize of zero is turned down before the text is written, so the old text stays.
    EXPECT_FALSE(panel->Set_FreeCoins(0));
    EXPECT_EQ(panel->Txt_FreeCoins->text, "untouched");
    EXPECT_FALSE(Shown(panel->gameObject()));
    EXPECT_FALSE(panel->Set_FreeCoins(300)) << "no rewarded ad anywhere";
    EXPECT_FALSE(Shown(panel->gameObject()));
    // Shown, then closed: no request and the purpose stays as it was.
    AdNetAInfo::IsVideoLoaded = "Yes";
    Ads::Ads_mode = "Coins";
    ASSERT_TRUE(panel->Set_FreeCoins(300));
    ASSERT_TRUE(h.Press("Btn_Close"));
    EXPECT_FALSE(Shown(panel->gameObject()));
    EXPECT_EQ(Ads::Ads_mode, "Coins");
    EXPECT_EQ(Asked(), "");
    // No ad any more when the button is pressed: it hides, nothing is asked.
    ASSERT_TRUE(panel->Set_FreeCoins(300));
    // The ad is lost between showing the panel and the press, so the button has to check again
    // instead of relying on the check made when the panel opened.
    AdNetAInfo::IsVideoLoaded = "";
    ASSERT_TRUE(h.Press("Btn_GetCoins"));
    EXPECT_EQ(Asked(), "");
    EXPECT_FALSE(Shown(panel->gameObject()));
    // The pulse restarts from the button's own scale each time.
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(panel->Set_FreeCoins(300));
    // Seven frames leave the button partway through its pulse. If the second call took the current
    // scale as its start, the button would drift in size with each showing; the start must still
    // be 1.
    h.Frames(7);
    ASSERT_TRUE(panel->Set_FreeCoins(300));
    auto* tween = panel->Btn_GetCoins->GetComponent<ScaleTween>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->from, (Vector3{1, 1, 1}));
}

TEST_F(TableAdsTest, FreeCoinsWithNothingReadyShowsTheTableTextInChinese) {
    Open();
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    ASSERT_TRUE(Shown(table->MsgTip));
    EXPECT_EQ(table->Js_Tip->Tx_Note->text, "目前無廣告!!\n\n並請開啟手機網路！");
    EXPECT_EQ(table->Js_Tip->Tx_OK->text, "確定");
    EXPECT_FALSE(Shown(table->Js_Tip->Btn_GO));
    EXPECT_FALSE(Shown(table->Js_Tip->Btn_NO));
    EXPECT_EQ(Ads::Ads_mode, "Coins");
}

}  // namespace
}  // namespace table_test
