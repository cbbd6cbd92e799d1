// A long seeded visit to the table, played through its buttons with bet
// changes, auto-play stretches, compare games, double-coins offers and
// rewarded-ad payouts, checked against an independent ledger: the final
// credit is the start less the bets plus the wins, bonuses and rewards, and
// the stored credit equals the credit whenever the table waits for a spin.
#include "TableFixture.h"
#include "content/CompareTemplate.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

class TableLedgerTest : public TableTest {
protected:
    struct Ledger {
        int64_t start = 0;
        int64_t bets = 0;
        int64_t wins = 0;
        int64_t bonuses = 0;
        int64_t rewards = 0;
        int64_t pending = 0;  // the win of the current spin, until it is counted in
        int spins = 0;
        int compares = 0;
        int doublings = 0;
        int playChecks = 0;
        int64_t Expected() const { return start - bets + wins + bonuses + rewards; }
    };

    // Follows the flow from outside after every frame and press.
    void Observe() {
        const TableFlow::Name cur = Cs_PlayTamsel::Play_Pa;
        if (cur != prev_) {
            if (cur == TableFlow::Roll) {
                ledger.bets += Vorn_Data::TotalBet;
                ledger.pending = Vorn_Data::WinScore;  // decided when the spin starts
                ++ledger.spins;
            }
            if (prev_ == TableFlow::Compare) ledger.pending = Vorn_Data::WinScore;  // the stake handed back
            if (cur == TableFlow::Init && (prev_ == TableFlow::AddCoin || prev_ == TableFlow::Compare)) {
                ledger.wins += ledger.pending;
                ledger.pending = 0;
            }
            if (cur == TableFlow::Ads_cnt02) ledger.bonuses += 5000;
            prev_ = cur;
        }
        if (cur == TableFlow::Play) {
            ++ledger.playChecks;
            ASSERT_EQ(SavedCredit(), std::to_string(Vorn_Data::MyCoins)) << "spin " << ledger.spins;
        }
    }

    void Step() {
        h.Frame(1.0f / 30.0f);
        Observe();
    }

    bool Press(const char* name) {
        const bool ok = h.Press(name);
        Observe();
        return ok;
    }

    Ledger ledger;

private:
    TableFlow::Name prev_ = TableFlow::None;
};

TEST_F(TableLedgerTest, LongSeededVisitAccountsForEveryCoin) {
    RegisterCompareTemplates();
    h.UseStore(std::make_shared<MemoryPreferenceStore>());  // the real counter: a bonus every other spin
    Random::Seed(20240611);
    Vorn_Data::Reset();  // the generator's own counters and interventions, from this seed
    ledger.start = GsData::MyCoins;
    // As the start-up screen leaves it.
    h.store().SetString("Vorn_Credit", std::to_string(GsData::MyCoins));
    h.store().Save();
    Open(kTable, false);
    Step();

    constexpr int kSpins = 90;
    int compareFrames = 0;
    bool turnPicked = false;
    int injectedAt = -1;
    for (int frame = 0; frame < 200000 && !HasFatalFailure(); ++frame) {
        const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
        const int n = ledger.spins;
        const bool autoStretch = (n / 15) % 2 == 1;  // spins 15-29, 45-59, 75-89 on auto-play

        if (Shown(table->MsgTip)) {
            Press("Btn_OK");
        } else if (table->CompareUI && Engine::Instance().IsAlive(table->CompareUI)) {
            // One turn, then leave once the turn has settled.
            ++compareFrames;
            if (!turnPicked && compareFrames > 10) turnPicked = Press("BTN_Slt01");
            if (turnPicked && compareFrames > 400) Press("BTN_Exit");
        } else if (s == TableFlow::Play) {
            if (n >= kSpins) break;
            if (table->IsAutoPlay != autoStretch) Press("BTN_AutoPlay");
            if (!autoStretch) {
                if (n % 7 == 3 && Vorn_Data::TotalBet < 640) Press("BTN_BetAdd");
                if (n % 11 == 5) Press("BTN_BetSub");
                if (n % 13 == 8) Press("BTN_BetMax");
                if (n % 13 == 9) {
                    for (int i = 0; i < 5; ++i) Press("BTN_BetSub");
                }
                Press("BTN_Spin");
            }
        } else if (s == TableFlow::Roll && n % 6 == 2 && injectedAt != n) {
            // A free-coins reward lands while the reels spin (both networks on some spins).
            injectedAt = n;
            Ads::Ads_mode = "Coins";
            AdNetAInfo::IsVideoShowed = "Show_Ok";
            ledger.rewards += 5000;
            if (n % 12 == 2) {
                AdNetBInfo::Ads_Flow = "ShowAds_OK";
                ledger.rewards += 5000;
            }
        } else if (s == TableFlow::WaitCompare && !table->IsAutoPlay) {
            GameObject* offer = table->cs_freecoins->gameObject();
            if (Shown(offer) && n % 2 == 0) {
                Press("Btn_GetCoins");
                // The rewarded video pays at once; the table doubles in its next frame.
                AdNetAInfo::IsVideoShowed = "Show_Ok";
                ledger.pending *= 2;
                ++ledger.doublings;
                Step();
                ASSERT_EQ(Vorn_Data::WinScore, ledger.pending);
            }
            if (n % 3 == 0 && Vorn_Data::WinScore <= 100000) {
                compareFrames = 0;
                turnPicked = false;
                if (Press("BTN_Compare")) ++ledger.compares;
            } else {
                Press("BTN_AddSCore");
            }
        }
        // Keep a rewarded video "loaded", so double-coins offers stay on screen.
        if (AdNetAInfo::IsVideoLoaded == "") AdNetAInfo::IsVideoLoaded = "Yes";
        Step();
    }
    ASSERT_EQ(ledger.spins, kSpins) << h.LogTail();
    EXPECT_GE(ledger.compares, 5);
    EXPECT_GE(ledger.doublings, 1);
    EXPECT_GT(ledger.bonuses, 0);
    EXPECT_GT(ledger.playChecks, kSpins);
    EXPECT_GT(ledger.wins, 0);
    EXPECT_EQ(Vorn_Data::MyCoins, ledger.Expected()) << "bets " << ledger.bets << " wins " << ledger.wins << " bonuses "
                                                     << ledger.bonuses << " rewards " << ledger.rewards;
    EXPECT_EQ(SavedCredit(), std::to_string(Vorn_Data::MyCoins));

    // Leaving hands the same credit to the lobby.
    ASSERT_TRUE(Press("BTN_GameQuit"));
    ASSERT_TRUE(Press("Btn_GO"));
    h.RunUntil([&] { return !Engine::Instance().IsAlive(root); }, 600);
    EXPECT_EQ(GsData::MyCoins, ledger.Expected());
    EXPECT_EQ(SavedCredit(), std::to_string(ledger.Expected()));
}

}  // namespace
}  // namespace table_test
