// Faults the soak found, replayed step by step as a player meets them, so
// each stays fixed: a rewarded video the table itself offers must pay, and a
// reward paid while the counter's note waits must not leave the table stuck.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdNetAInfo.h"
#include "ads/Ads.h"
#include "content/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_PlayTamsel.h"

namespace {

constexpr float kDt = 0.05f;

class SoakFinding : public ::testing::Test {
protected:
    Harness h{777};

    void Launch(const std::string& credit, int counter, const char* adsA, const char* adsB) {
        h.store().SetString("Vorn_Credit", credit);
        h.store().SetInt("Ads_cnt", counter);
        h.store().Save();
        std::string error;
        ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::A, adsA, &error)) << error;
        ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::B, adsB, &error)) << error;
        Boot::StartGame();
        ASSERT_TRUE(h.RunUntil([] { return Engine::Instance().Find("MyLobby") != nullptr; }, 2000, kDt));
        // Let the ads load, then open the table.
        h.Frames(40, kDt);
        ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
    }

    Cs_PlayTamsel* Table() const {
        for (const auto& root : Engine::Instance().Roots()) {
            if (auto* t = root->GetComponent<Cs_PlayTamsel>()) return t;
        }
        return nullptr;
    }
    bool NoteOpen() const {
        Cs_PlayTamsel* t = Table();
        return t && t->MsgTip && t->MsgTip->activeInHierarchy();
    }

    // Frames in which the player lets every ad run to its end.
    void WatchAds(int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Frame(kDt);
            if (AdSdkHost::Overlay().showing && AdSdkHost::Overlay().secondsLeft <= 0) AdSdkHost::PressClose();
        }
    }
};

TEST_F(SoakFinding, AVideoOfferedForARefusedSpinPaysItsCoinsEvenBeforeAnyOtherAdWasAskedFor) {
    // Network A has a rewarded video; the player bets more than they have.
    Launch("300", 1000000, "latency=0.2,show=1,end=completed", "fill=never");
    ASSERT_TRUE(h.RunUntil([] { return Cs_PlayTamsel::Play_Pa == TableFlow::Play; }, 200, kDt));
    ASSERT_EQ(AdNetAInfo::IsVideoLoaded, "Yes");
    ASSERT_TRUE(h.Press("BTN_BetMax"));
    ASSERT_EQ(Ads::Ads_mode, "") << "no rewarded ad was asked for yet in this run";
    ASSERT_TRUE(h.Press("BTN_Spin"));
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play) << "the spin is refused";
    WatchAds(80);  // the offered video plays to its end and grants its reward
    ASSERT_TRUE(h.LogContains("Rewarded ad rewarded the user. Type: coins, amount: 10.")) << h.LogTail();
    EXPECT_EQ(Vorn_Data::MyCoins, 300 + 5000) << "the video the table offered paid nothing\n" << h.LogTail();
    EXPECT_EQ(h.store().GetString("Vorn_Credit"), std::to_string(Vorn_Data::MyCoins));
}

TEST_F(SoakFinding, AFreeCoinsRewardPaidWhileTheCounterNoteWaitsLeavesTheTablePlayable) {
    // The counter pays as the table opens; its interstitial and the free-coins
    // video both come from network A.
    Launch("20000", 1, "latency=0.2,show=1,end=completed", "fill=never");
    ASSERT_TRUE(h.RunUntil([] { return Cs_PlayTamsel::Play_Pa == TableFlow::WaitAD; }, 400, kDt));
    // Network A takes the interstitial request in the next frame and opens it
    // in the one after; in between the player presses free coins.
    h.Frame(kDt);
    ASSERT_FALSE(AdSdkHost::Overlay().showing);
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    // The interstitial plays, the counter's note opens, then the video plays
    // and its reward is paid over the note.
    WatchAds(120);
    EXPECT_EQ(Vorn_Data::MyCoins, 20000 + 5000 + 5000) << h.LogTail();
    // The player answers the note on screen.
    ASSERT_TRUE(NoteOpen());
    ASSERT_TRUE(h.Press("Btn_OK"));
    h.Frames(40, kDt);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play) << "the table is stuck: spin, bet and quit are all refused\n"
                                                       << h.LogTail();
}

}  // namespace
