// Coin sums at the 64-bit limit: a credit or a win close to 2^63 stops at the
// largest credit instead of wrapping round to a negative one, wherever coins
// are added at the table; a stored counter at the 32-bit minimum pays once.
#include <gtest/gtest.h>

#include <limits>

#include "TableFixture.h"
#include "slot_core/GameNames.h"
#include "slot_core/PendingWin.h"

namespace table_test {
namespace {

// Puts the table a few coins below the 64-bit limit, adds more than fits, and checks that the
// credit on show and the saved credit both end at the limit. The starting credit goes into
// GsData::MyCoins before Open(), and the results are read from Vorn_Data::MyCoins afterwards. Ad
// rewards are imitated by writing the networks' flags and running a frame. The last test covers
// the stored counter at the bottom of the 32-bit range.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

class CoinLimits : public TableTest {};

TEST_F(CoinLimits, EveryAdditionAtTheTableStopsAtTheLargestCredit) {
    enum class Add { CountUp, FreeCoins, BothFreeCoins };
    struct Case {
        const char* name;
        int64_t credit;
        Add add;
    };
    // Each start leaves less room than the sum added: 500 onto kMax - 50, 5000 onto kMax - 10, and
    // twice 5000 onto kMax - 6000, where the first payment still fits and the second does not.
    const Case cases[] = {
        {"count-up of a win", kMax - 50, Add::CountUp},
        {"free coins", kMax - 10, Add::FreeCoins},
        {"both networks' free coins in one frame", kMax - 6000, Add::BothFreeCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        GsData::MyCoins = c.credit;
        Open();
        ASSERT_TRUE(RunTo(TableFlow::Play));
        if (c.add == Add::CountUp) {
            Vorn_Data::WinScore = table->NeedAddScore = 500;
            while (!table->AddScore()) {
            }
        } else {
            Ads::Ads_mode = "Coins";
            AdNetBInfo::Ads_Flow = "ShowAds_OK";
            if (c.add == Add::BothFreeCoins) AdNetAInfo::IsVideoShowed = "Show_Ok";
            h.Frame();
        }
        EXPECT_EQ(Vorn_Data::MyCoins, kMax);
        h.Frame();
        EXPECT_EQ(SavedCredit(), std::to_string(kMax));
    }
}

TEST_F(CoinLimits, CounterBonusOnTheLargestCreditKeepsIt) {
    h.store().SetInt("Ads_cnt", 1);
    GsData::MyCoins = kMax - 1;
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, kMax);
    EXPECT_EQ(SavedCredit(), std::to_string(kMax));
}

TEST_F(CoinLimits, DoublingAWinBeyondHalfTheLimitStopsAtTheLimit) {
    struct Case {
        TableFlow::Name state;
        int64_t win;
        int64_t need;
    };
    // kMax / 2 rounds down, so doubling kMax / 2 + 7 passes the limit by 13. In the second row the
    // open remainder plus the second half passes it by 6.
    const Case cases[] = {
        {TableFlow::WaitCompare, kMax / 2 + 7, kMax / 2 + 7},
        {TableFlow::AddCoin, kMax / 2 + 7, kMax / 2},  // part already counted in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Relaunch();
        Vorn_Data::MyCoins = 0;
        GsData::MyCoins = 0;
        Open();
        Cs_PlayTamsel::Play_Pa = c.state;
        Vorn_Data::WinScore = c.win;
        table->NeedAddScore = c.need;
        Ads::Ads_mode = "Double_Coins";
        AdNetBInfo::Ads_Flow = "ShowAds_OK";
        h.Frame();
        EXPECT_EQ(Vorn_Data::WinScore, kMax);
        // A wrapped sum would be negative, which this lower bound catches.
        EXPECT_GT(table->NeedAddScore, 0);
        EXPECT_LE(table->NeedAddScore, kMax);
    }
}

TEST_F(CoinLimits, StoredCounterAtTheSmallestIntegerPaysOnceAndReloads) {
    h.store().SetInt("Ads_cnt", std::numeric_limits<int32_t>::min());
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, 15000);
    EXPECT_EQ(table->Ads_cnt, 0);
    EXPECT_EQ(std::get<int>(h.store().Saved().at("Ads_cnt")), 2);
}

}  // namespace
}  // namespace table_test
