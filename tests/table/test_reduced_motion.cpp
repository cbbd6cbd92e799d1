// Reduced motion: no coin shower, lamps lit and still, winning cells lit
// without blinking, no pulsing offer, count-ups at once; the coins, the store
// and the flow are those of the full-motion game, and the coin promise holds
// at every frame.
#include <algorithm>
#include <map>

#include "TableFixture.h"
#include "platform/Tween.h"
#include "table/Cs_RunLight.h"
#include "tools/soak/CoinInvariant.h"

namespace table_test {
namespace {

class ReducedMotionTest : public TableTest {
protected:
    std::vector<const Sprite*> Lamps() const {
        std::vector<const Sprite*> out;
        for (const Image* lamp : root->GetComponentInChildren<Cs_RunLight>()->R_Light) out.push_back(lamp->sprite);
        return out;
    }
    bool CoinFlying() const {
        if (!table->FlyCoin) return false;
        for (const auto& coin : table->FlyCoin->children()) {
            if (coin->activeInHierarchy()) return true;
        }
        return false;
    }
};

// One win seen frame by frame, from the press to the end of the count-up.
struct Seen {
    bool lampsChanged = false;
    bool lampsAllLit = true;
    bool coinFlew = false;
    bool cellBlinked = false;  // a winning cell showed its plain picture after the win
    int countFrames = 0;       // frames in "PA_AddCoin"
};

TEST_F(ReducedMotionTest, NoShowerNoRunningLampsNoBlinkAndTheCountIsInstant) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Relaunch();
        Settings::Current().reducedMotion = reduced;
        Open();
        h.Frame();
        const Sprite* lit = Sprite::Get("lamp_on");
        const int64_t before = Vorn_Data::MyCoins;
        std::vector<const Sprite*> lamps = Lamps();
        Seen seen;
        ASSERT_TRUE(Spin(kTopLychees));
        auto watch = [&] {
            const std::vector<const Sprite*> now = Lamps();
            if (now != lamps) seen.lampsChanged = true;
            lamps = now;
            if (std::any_of(now.begin(), now.end(), [&](const Sprite* s) { return s != lit; })) {
                seen.lampsAllLit = false;
            }
            if (CoinFlying()) seen.coinFlew = true;
            if (Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) {
                for (size_t i = 0; i < 3; ++i) {  // the top line won
                    if (table->Cs_Roll[i]->Roll_Img[1]->sprite == table->Roll_Tx[0]) seen.cellBlinked = true;
                }
            }
            if (Cs_PlayTamsel::Play_Pa == TableFlow::AddCoin) ++seen.countFrames;
        };
        ASSERT_TRUE(h.RunUntil(
            [&] {
                watch();
                return Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare;
            },
            600));
        h.Frames(60);  // a second of the win on show
        watch();
        for (int i = 0; i < 60; ++i) {
            h.Frame();
            watch();
        }
        ASSERT_TRUE(h.Press("BTN_AddSCore"));
        ASSERT_TRUE(h.RunUntil(
            [&] {
                watch();
                return Cs_PlayTamsel::Play_Pa == TableFlow::Play;
            },
            600));
        EXPECT_EQ(Vorn_Data::MyCoins, before - 80 + 100);
        EXPECT_EQ(StoredCredit(), std::to_string(before - 80 + 100));
        EXPECT_EQ(seen.lampsChanged, !reduced);
        EXPECT_EQ(seen.lampsAllLit, reduced);
        EXPECT_EQ(seen.coinFlew, !reduced);
        EXPECT_EQ(seen.cellBlinked, !reduced);
        if (reduced) {
            EXPECT_EQ(seen.countFrames, 1) << "the whole win in one frame";
        } else {
            EXPECT_GT(seen.countFrames, 1);
        }
    }
}

TEST_F(ReducedMotionTest, BigWinBannerShowsTheWholeAmountAtOnce) {
    Settings::Current().reducedMotion = true;
    Open();
    ASSERT_TRUE(Spin(kNineDifferent));
    ASSERT_TRUE(RunTo(TableFlow::ShowWin));
    ASSERT_NE(table->bigwin, nullptr);
    h.Frames(2);  // the label shows the previous frame's value
    EXPECT_EQ(table->bigwin->GetComponentInChildren<Cs_BigWin>()->Txt_Score->text, "2,000");
}

TEST_F(ReducedMotionTest, DoubleCoinsOfferDoesNotPulse) {
    Settings::Current().reducedMotion = true;
    Open();
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(Spin(kTopLychees, 0));  // 0 of [0, 100): the offer
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(Shown(table->cs_freecoins->gameObject()));
    EXPECT_EQ(table->cs_freecoins->Btn_GetCoins->GetComponent<ScaleTween>(), nullptr);
    h.Frames(30);
    EXPECT_EQ(table->cs_freecoins->Btn_GetCoins->localScale, (Vector3{1, 1, 1}));
}

// Lamps go back to the running comet when the setting is turned off again.
TEST_F(ReducedMotionTest, LampsRunAgainWhenTheSettingIsTurnedOff) {
    Settings::Current().reducedMotion = true;
    Open();
    h.Frames(30);
    const std::vector<const Sprite*> still = Lamps();
    EXPECT_EQ(std::count(still.begin(), still.end(), Sprite::Get("lamp_on")), 24);
    Settings::Current().reducedMotion = false;
    h.Frames(30);
    const std::vector<const Sprite*> running = Lamps();
    EXPECT_LE(std::count(running.begin(), running.end(), Sprite::Get("lamp_on")), 3);
}

// A seeded auto-play session: the same windows, wins, store and credit with
// reduced motion, and the stored coins equal the coins on show at every frame.
TEST_F(ReducedMotionTest, SeededSessionKeepsEveryCoinAndStoredValue) {
    struct Run {
        std::vector<int64_t> wins;
        std::map<std::string, MapPreferenceStore::Value> saved;
        int64_t credit = 0;
        std::vector<std::string> flow;
    };
    std::array<Run, 2> runs;
    for (const bool reduced : {false, true}) {
        Run& run = runs[reduced ? 1 : 0];
        Relaunch();
        h.ClearLog();
        h.store().SetInt("Ads_cnt", 4);
        Random::Seed(4242);
        Settings::Current().reducedMotion = reduced;
        Open();
        ASSERT_TRUE(h.Press("BTN_AutoPlay"));
        TableFlow::Name last = Cs_PlayTamsel::Play_Pa;
        int broken = 0;
        std::string firstBroken;
        for (int frame = 0; frame < 60000 && run.wins.size() < 40; ++frame) {
            h.Frame();
            const std::string why =
                CoinInvariant::Check(CoinInvariant::FromSaved(h.store().Saved()), CoinInvariant::OwnedOnShow());
            if (!why.empty() && broken++ == 0) firstBroken = "frame " + std::to_string(frame) + ": " + why;
            const TableFlow::Name now = Cs_PlayTamsel::Play_Pa;
            if (now != last && last == TableFlow::Roll) run.wins.push_back(Vorn_Data::WinScore);
            last = now;
        }
        EXPECT_EQ(broken, 0) << firstBroken;
        ASSERT_TRUE(RunTo(TableFlow::Play));
        run.saved = h.store().Saved();
        run.credit = Vorn_Data::MyCoins;
        run.flow = h.FlowLines();
    }
    ASSERT_EQ(runs[0].wins.size(), 40u);
    EXPECT_EQ(runs[0].wins, runs[1].wins);
    EXPECT_EQ(runs[0].saved, runs[1].saved);
    EXPECT_EQ(runs[0].credit, runs[1].credit);
    EXPECT_EQ(runs[0].flow, runs[1].flow);
    EXPECT_GT(std::count_if(runs[0].wins.begin(), runs[0].wins.end(), [](int64_t w) { return w > 0; }), 5);
}

}  // namespace
}  // namespace table_test
