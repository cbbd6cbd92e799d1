// A win decided but not counted in yet is saved beside the credit, so a
// process that dies before the count-up ends costs the player nothing.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "tools/soak/CoinInvariant.h"

namespace table_test {
namespace {

class PendingWinTest : public TableTest {
protected:
    // What the last save committed under a key, as a new process would read it.
    std::string Saved(const std::string& key) {
        const auto& saved = h.store().Saved();
        auto it = saved.find(key);
        if (it == saved.end()) return "<absent>";
        const auto* s = std::get_if<std::string>(&it->second);
        return s ? *s : "<not text>";
    }
};

TEST_F(PendingWinTest, TheBetAndTheWinItBoughtAreSavedTogetherUntilTheCountUpStoresTheCredit) {
    GsData::MyCoins = 10000;
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    const int saves = h.store().SaveCount();
    // Line 1 of lychees: 100 at a bet of 80.
    ASSERT_TRUE(Spin({0, 0, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(h.store().SaveCount(), saves + 1) << "one commit for the bet and the owed win";
    EXPECT_EQ(Saved("Vorn_Credit"), "9920");
    EXPECT_EQ(Saved(PendingWin::kKey), "100");

    // Still owed while the win waits for take or compare.
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    EXPECT_EQ(Saved(PendingWin::kKey), "100");
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Saved("Vorn_Credit"), "10020");
    EXPECT_EQ(Saved(PendingWin::kKey), "0") << "counted in: nothing owed any more";
}

TEST_F(PendingWinTest, ALosingSpinOwesNothing) {
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(Spin({3, 0, 3, 1, 2, 4, 3, 5, 6}));  // three watermelons off a line: no win
    EXPECT_EQ(Saved(PendingWin::kKey), "0");
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Saved(PendingWin::kKey), "0");
}

TEST_F(PendingWinTest, TheCompareStakeIsWhatIsOwedWhileTheCompareGameRuns) {
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(Spin({0, 0, 0, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(h.Press("BTN_Compare"));
    h.Frames(3);
    Vorn_Data::WinScore = 400;  // as if two turns were won
    h.Frame();
    EXPECT_EQ(Saved(PendingWin::kKey), "400");
}

TEST_F(PendingWinTest, FreeCoinsPaidDuringTheCountUpKeepTheStoreEqualToWhatIsOnShowAtEveryFrame) {
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(Spin(kTopLychees, 50));  // 100, counted in eleven at a time
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    h.Frames(3);
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
    ASSERT_GT(table->NeedAddScore, 0);
    // The player watched a free-coins video during the count; its reward lands now.
    Ads::Ads_mode = "Coins";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    for (int frame = 0; frame < 60 && Cs_PlayTamsel::Play_Pa != TableFlow::Play; ++frame) {
        h.Frame();
        ASSERT_EQ(CoinInvariant::Check(CoinInvariant::FromSaved(h.store().Saved()), CoinInvariant::OwnedOnShow()), "")
            << "frame " << frame << " of the count";
    }
    EXPECT_EQ(Vorn_Data::MyCoins, 10000 - 80 + 100 + 5000);
    EXPECT_EQ(SavedCredit(), "15020");
    EXPECT_EQ(Saved(PendingWin::kKey), "0");
}

}  // namespace
}  // namespace table_test
