// A whole visit played through the harness as a player would: launch, lobby,
// slot table, spins, a compare game, quit to the lobby, then a relaunch on the
// same store. The lobby must show the balance the table had when the player
// left, before and after the relaunch; the jackpot and bet limit start afresh.
#include <gtest/gtest.h>

#include <string>

#include "compare/Cs_VornCompare.h"
#include "platform/NumberFormat.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"

using screens_test::ScreensTest;

namespace {

struct Visit {
    int spins = 0;
    int compares = 0;
    int compareTurns = 0;
    int64_t creditWhenLeaving = -1;
    bool quitAsked = false;
};

class FullGame : public ScreensTest, public ::testing::WithParamInterface<std::pair<std::string, std::string>> {
protected:
    bool PressIfReachable(const char* name) {
        Button* b = UIInput::FindButton(name);
        return b && UIInput::IsReachable(b) && h.Press(name);
    }

    Cs_VornCompare* Compare() const {
        GameObject* o = h.Find("CompareUI01");
        return o ? o->GetComponent<Cs_VornCompare>() : nullptr;
    }

    // One frame of a player at the table: spin until a compare game has been
    // played and a few spins made, answer every box and offer, then quit.
    void PlayTableFrame(Visit& v) {
        // Boxes and offers first: they cover the table.
        if (PressIfReachable("Btn_Close")) return;               // double-coins offer: no thanks
        if (!v.quitAsked && PressIfReachable("Btn_OK")) return;  // reward notes
        const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
        if (s == TableFlow::Play) {
            if (v.compares == 0 || v.spins < 6) {
                if (Vorn_Data::MyCoins >= Vorn_Data::TotalBet && PressIfReachable("BTN_Spin")) ++v.spins;
            } else if (!v.quitAsked) {
                if (PressIfReachable("BTN_GameQuit")) v.quitAsked = true;
            }
        } else if (s == TableFlow::WaitCompare) {
            PressIfReachable(v.compares == 0 ? "BTN_Compare" : "BTN_AddSCore");
        } else if (s == TableFlow::Compare) {
            Cs_VornCompare* c = Compare();
            if (!c) return;
            const bool waiting = c->PlayFlow_B == CompareFlow::Play || c->PlayFlow_B == CompareFlow::Over;
            if (c->PlayFlow_B == CompareFlow::Play && v.compareTurns < 2) {
                if (PressIfReachable("BTN_Slt01")) ++v.compareTurns;
            } else if (waiting && v.compareTurns >= 1) {
                if (PressIfReachable("BTN_Exit")) ++v.compares;
            }
        }
        if (v.quitAsked && s == TableFlow::Play && v.creditWhenLeaving < 0) {
            const int64_t credit = Vorn_Data::MyCoins;
            if (PressIfReachable("Btn_GO")) v.creditWhenLeaving = credit;
        }
    }

    void Launch() {
        BuildFirstScene();
        ASSERT_TRUE(h.RunUntil([&] { return Lobby() != nullptr; }, 4000));
        h.Frame();
    }
};

TEST_P(FullGame, BalanceShownInTheLobbyIsTheOneTheTableHadWhenThePlayerLeft) {
    auto store = h.sharedStore();
    UseAds(GetParam().first, GetParam().second);
    Launch();
    ASSERT_EQ(TextOf(Lobby(), "Txt_MyCoins"), "10,000");

    ASSERT_TRUE(h.Press("BTN_PlayVornFruit"));
    Visit visit;
    bool backInLobby = false;
    for (int frame = 0; frame < 60000 && !backInLobby; ++frame) {
        h.Frame();
        if (visit.creditWhenLeaving >= 0 && Lobby()) {
            backInLobby = true;
            break;
        }
        if (!AdSdkHost::FullScreenShowing()) PlayTableFrame(visit);
    }
    ASSERT_TRUE(backInLobby) << "spins " << visit.spins << ", compares " << visit.compares << ", flow "
                             << Cs_PlayTamsel::Play_Pa << "\n"
                             << h.LogTail();
    EXPECT_GE(visit.compares, 1);
    EXPECT_GE(visit.spins, 6);

    // Every flow change went to the log, the compare game's included.
    EXPECT_TRUE(h.LogContains("PA_WaitCompare-->PA_Compare")) << h.LogTail();
    EXPECT_TRUE(h.LogContains("Nothing-->PB_Ini"));
    EXPECT_TRUE(h.LogContains("PB_Play-->PB_Rolling"));
    EXPECT_TRUE(h.LogContains("PA_Play-->PA_GoLobby"));

    h.Frame();  // the lobby's first frame
    const int64_t left = visit.creditWhenLeaving;
    EXPECT_EQ(GsData::MyCoins, left);
    EXPECT_EQ(TextOf(Lobby(), "Txt_MyCoins"), NumberFormat::Grouped(left));
    EXPECT_EQ(SavedString("Vorn_Credit"), std::to_string(left));

    // Relaunch: a fresh process on the same store.
    const int32_t jackpotBefore = Vorn_Data::JP_Score;
    Engine::Instance().Reset();
    screens_test::ResetHolders();
    h.UseStore(store);
    store->SetInt("MyVorn_JP_Score", jackpotBefore + 777);  // never read back
    store->Save();
    UseAds(GetParam().first, GetParam().second);
    Launch();
    EXPECT_EQ(TextOf(Lobby(), "Txt_MyCoins"), NumberFormat::Grouped(left));
    EXPECT_EQ(GsData::MyCoins, left);
    EXPECT_EQ(Vorn_Data::JP_Score, 1000);
    EXPECT_EQ(Vorn_Data::BetMax, 2560);
}

INSTANTIATE_TEST_SUITE_P(Ads, FullGame,
                         ::testing::Values(std::pair<std::string, std::string>("fill=never", "fill=never"),
                                           std::pair<std::string, std::string>("latency=0.3,show=1,skip=0.5",
                                                                               "latency=0.3,show=1,skip=0.5")),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("NoAds") : std::string("WithAds");
                         });

}  // namespace
