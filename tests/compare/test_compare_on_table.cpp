// The compare game over the real slot table: entered with a win the table is
// holding, it takes every press while open, and what it hands back on exit is
// counted into the table's credit and stored.
#include <gtest/gtest.h>

#include "compare/Cs_VornCompare.h"
#include "content/CompareTemplate.h"
#include "platform/KeyRouting.h"
#include "slot_core/GameNames.h"
#include "table/TableFixture.h"
#include "tools/soak/CoinInvariant.h"

namespace {

class CompareOnTable : public table_test::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        RegisterCompareTemplates();
    }

    Cs_VornCompare* Compare() const {
        GameObject* o = h.Find("CompareUI01");
        return o ? o->GetComponent<Cs_VornCompare>() : nullptr;
    }

    bool Pick(const char* button, std::initializer_list<int> draws) {
        Random::Script(draws);
        const bool pressed = h.Press(button);
        Random::ClearScript();
        return pressed;
    }

    bool TurnOver(Cs_VornCompare* c) {
        return h.RunUntil([c] { return c->PlayFlow_B == CompareFlow::Play || c->PlayFlow_B == CompareFlow::Over; },
                          3000);
    }
};

TEST_F(CompareOnTable, TwoWonTurnsHandFourTimesTheWinToTheCredit) {
    Open();
    ASSERT_TRUE(Spin(table_test::kTopLychees, 50));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_EQ(Vorn_Data::WinScore, 100);
    const int64_t before = Vorn_Data::MyCoins;

    ASSERT_TRUE(h.Press("BTN_Compare"));
    h.Frame();
    Cs_VornCompare* c = Compare();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->parent(), root) << "a child of the table";
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Compare);

    // Nothing of the table can be reached while the compare game is open.
    for (const char* name : {"BTN_Spin", "BTN_GameQuit", "BTN_BetAdd", "BTN_AutoPlay", "BTN_AddSCore", "BTN_Compare"}) {
        EXPECT_FALSE(h.Press(name)) << name;
    }
    for (const char* key : {"Space", "Up", "Down", "M", "A", "P", "S", "Enter"}) {
        EXPECT_EQ(KeyRouting::Handle(key), "") << key;
    }
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Compare);

    ASSERT_TRUE(Pick("BTN_Slt", {1, 6, 7, 2, 50}));
    ASSERT_TRUE(TurnOver(c));
    ASSERT_TRUE(Pick("BTN_Slt01", {1, 6, 7, 2, 50}));
    ASSERT_TRUE(TurnOver(c));
    ASSERT_EQ(Vorn_Data::WinScore, 400);
    // Escape means the compare game's own exit, not the table's quit.
    ASSERT_EQ(KeyRouting::Handle("Escape"), "BTN_Exit");

    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Compare(), nullptr);
    EXPECT_FALSE(Vorn_Data::Conpare_OK) << "consumed by the table";
    EXPECT_EQ(Vorn_Data::MyCoins, before + 400);
    EXPECT_EQ(SavedCredit(), std::to_string(before + 400));
    EXPECT_TRUE(h.Press("BTN_Spin")) << "the table takes presses again";
}

TEST_F(CompareOnTable, EveryTurnsOutcomeIsStoredInTheFrameItIsShown) {
    struct Case {
        const char* name;
        std::initializer_list<int> draws;  // house, player cells 1..3, r (0 forces a line of the next draw)
    };
    const Case cases[] = {
        {"won", {1, 6, 7, 2, 50}},
        {"drawn", {6, 6, 7, 2, 50}},
        {"lost", {7, 6, 1, 2, 50}},
        {"lost on a line", {8, 1, 2, 3, 0, 2}},
        {"won on a line", {0, 1, 2, 3, 0, 3}},
    };
    // Whatever order the two screens update in: the compare game as the
    // table's child (after it), and moved ahead of the table.
    for (const bool compareFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compareFirst ? ", compare game updating first" : ""));
            Relaunch();
            GameObject* ahead = Build::Object(nullptr, "AheadOfTheTable");
            Open();
            ASSERT_TRUE(Spin(table_test::kTopLychees, 50));
            ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
            ASSERT_TRUE(h.Press("BTN_Compare"));
            h.Frame();
            Cs_VornCompare* game = Compare();
            ASSERT_NE(game, nullptr);
            if (compareFirst) {
                // Drawn under the table there, so the pick is made directly.
                game->gameObject()->SetParent(ahead, true);
                Random::Script(c.draws);
                game->FUN_BTN_Slt();
                Random::ClearScript();
            } else {
                ASSERT_TRUE(Pick("BTN_Slt", c.draws));
            }
            ASSERT_EQ(game->PlayFlow_B, CompareFlow::Rolling);
            auto turnOver = [game] {
                return game->PlayFlow_B == CompareFlow::Play || game->PlayFlow_B == CompareFlow::Over;
            };
            for (int frame = 0; frame < 2000 && !turnOver(); ++frame) {
                h.Frame();
                const auto stored = CoinInvariant::FromSaved(h.store().Saved());
                ASSERT_EQ(CoinInvariant::Check(stored, CoinInvariant::OwnedOnShow()), "")
                    << "frame " << frame << ", compare flow " << game->PlayFlow_B;
            }
            EXPECT_TRUE(turnOver());
        }
    }
}

TEST_F(CompareOnTable, LostCompareCreditsNothing) {
    Open();
    ASSERT_TRUE(Spin(table_test::kTopLychees, 50));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    const int64_t before = Vorn_Data::MyCoins;
    ASSERT_TRUE(h.Press("BTN_Compare"));
    h.Frame();
    Cs_VornCompare* c = Compare();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(Pick("BTN_Slt02", {8, 1, 2, 3, 50}));
    ASSERT_TRUE(TurnOver(c));
    ASSERT_EQ(c->PlayFlow_B, CompareFlow::Over);
    ASSERT_TRUE(h.Press("BTN_Exit"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, before);
}

}  // namespace
