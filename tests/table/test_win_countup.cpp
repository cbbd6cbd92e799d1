// Win presentation on the slot table: the count-up step table, when the
// credit is stored, the coin effect by win size and its life, the win frames.
#include "TableFixture.h"
#include "platform/NumberFormat.h"
#include "slot_core/GameNames.h"
#include "table/Cs_CoinFly.h"

namespace table_test {
namespace {

// The helpers call AddScore directly instead of running the table's flow, so a test can look at
// the amounts between two calls.
class WinCountUpTest : public TableTest {
protected:
    // Starts a count-up of `amount` as the flow does.
    void Prime(int64_t amount) {
        Vorn_Data::WinScore = amount;
        // NeedAddScore is what is still to be paid out; AddScore takes it down to zero while
        // MyCoins rises by the same amount.
        table->NeedAddScore = amount;
    }
    // Calls AddScore until it reports the end; returns the amounts left after each call.
    std::vector<int64_t> CountAll(int maxCalls = 1000) {
        // The limit keeps a count that never ends from hanging the test; it would return maxCalls
        // entries and fail the check on the number of calls.
        std::vector<int64_t> left;
        for (int i = 0; i < maxCalls; ++i) {
            const bool done = table->AddScore();
            left.push_back(table->NeedAddScore);
            if (done) break;
        }
        return left;
    }
};

TEST_F(WinCountUpTest, StepTableMovesDecimalStepsRowByRow) {
    struct Case {
        int64_t amount;
        std::vector<int64_t> left;  // empty: check the call count only
        size_t calls;
    };
    // The step shrinks with the amount left. 12345 loses 11111, 1111, 111, 11 and 1. 500 loses 111
    // four times down to 56, then 11 five times down to 1, then the last 1, ten calls in all.
    // 100000 and 100001 stand on either side of a row boundary: the first takes ten calls, the
    // second goes in one.
    const Case cases[] = {
        {12345, {1234, 123, 12, 1, 0}, 5},
        {500, {389, 278, 167, 56, 45, 34, 23, 12, 1, 0}, 10},
        {1, {0}, 1},
        {100000, {}, 10},
        {100001, {0}, 1},
        {100000000, {}, 60},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE("amount " + std::to_string(c.amount));
        Vorn_Data::MyCoins = 1000;
        Prime(c.amount);
        const auto left = CountAll();
        EXPECT_EQ(left.size(), c.calls);
        if (!c.left.empty()) {
            EXPECT_EQ(left, c.left);
        }
        // Holds for amounts that are no multiple of a step too, so the last step must not
        // overshoot.
        EXPECT_EQ(Vorn_Data::MyCoins, 1000 + c.amount) << "every coin arrives, none twice";
        EXPECT_EQ(table->NeedAddScore, 0);
    }
}

TEST_F(WinCountUpTest, FirstCallOf150MillionMovesTwelveMillionOddAndTheThirdRowRepeatsAMillion) {
    Open();
    Vorn_Data::MyCoins = 0;
    Prime(150000000);
    EXPECT_FALSE(table->AddScore());
    // 10,000,000 + 1,000,000 twice + 111,111 makes 12,111,111.
    EXPECT_EQ(Vorn_Data::MyCoins, 12111111);
    EXPECT_EQ(table->NeedAddScore, 150000000 - 12111111);
    // The win label counts down what is left while the credit label counts up what has arrived;
    // together they always make the full win.
    EXPECT_EQ(Label("Txt_WinScore"), "137,888,889");
    EXPECT_EQ(Label("Txt_Credit"), "12,111,111");
}

TEST_F(WinCountUpTest, CreditIsStoredOnlyWhenTheCountEndsAndTheSoundLoopsUntilThen) {
    Open();
    Vorn_Data::MyCoins = 2000;
    // Puts 2000 in the store first, so the loop below can tell an early save from none.
    table->StoreCredit();
    Prime(500);
    AudioSystem::ClearPlayLog();
    const int saves = h.store().SaveCount();
    // A win of 500 takes ten calls, so nine must report that the count goes on and the tenth ends
    // it.
    for (int i = 0; i < 9; ++i) {
        ASSERT_FALSE(table->AddScore());
        EXPECT_EQ(SavedCredit(), "2000") << "call " << i + 1;
        // After the first call 389 is left, so the label reads 2,111 although the stored credit is
        // still 2000.
        EXPECT_EQ(Label("Txt_Credit"), NumberFormat::Grouped(2000 + 500 - table->NeedAddScore));
    }
    EXPECT_EQ(h.store().SaveCount(), saves);
    ASSERT_TRUE(table->AddScore());
    EXPECT_EQ(SavedCredit(), "2500");
    EXPECT_EQ(Label("Txt_Credit"), "2,500");
    EXPECT_EQ(Label("Txt_WinScore"), "00");
    const std::vector<std::string> sound = {"play coin_count loop", "stop coin_count"};
    // Compares the whole log since the clear, so a second start or any other sound during the
    // count fails as well.
    EXPECT_EQ(AudioSystem::PlayLog(), sound) << "started once, on the first call, stopped at the end";
}

TEST_F(WinCountUpTest, CoinEffectSizeFollowsTheWin) {
    struct Case {
        int64_t win;
        const char* effect;
    };
    // The wins sit on both sides of each limit: 499 and 500, 4999 and 5000.
    const Case cases[] = {
        {1, "Jp_CoinFly_B10"},    {499, "Jp_CoinFly_B10"},   {500, "Jp_CoinFly_B50"},
        {4999, "Jp_CoinFly_B50"}, {5000, "Jp_CoinFly_BAll"}, {1080000, "Jp_CoinFly_BAll"},
    };
    Open();
    for (const Case& c : cases) {
        Vorn_Data::WinScore = c.win;
        table->Set_FlyCoin();
        ASSERT_NE(table->FlyCoin, nullptr);
        EXPECT_EQ(table->FlyCoin->name(), c.effect) << "win " << c.win;
        EXPECT_EQ(table->FlyCoin->parent(), nullptr) << "a top-level object";
        h.Frame();
    }
    // Each new effect replaced the one before on screen; the table built each
    // kind once, when it opened.
    int effects = 0, shown = 0;
    // The effects have no parent, so they are found among the roots. Hidden ones are counted too:
    // six wins must leave three objects, with only the last one active.
    for (const auto& r : Engine::Instance().Roots()) {
        if (r->name().rfind("Jp_CoinFly", 0) != 0) continue;
        ++effects;
        shown += r->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(effects, 3);
    EXPECT_EQ(shown, 1);
}

TEST_F(WinCountUpTest, AWinShownAgainRestartsItsEffectAndBuildsNothing) {
    Open();
    Vorn_Data::WinScore = 6000;
    table->Set_FlyCoin();
    GameObject* first = table->FlyCoin;
    auto* fly = first->GetComponent<Cs_CoinFly>();
    // Turns the duration into frames at 60 a second; the two extra frames cover the fraction lost
    // in the cast.
    h.Frames(static_cast<int>(fly->Duration() * 60) + 2);
    ASSERT_TRUE(fly->Finished());
    // Ids are handed out in sequence, so a throwaway object shows the newest one. If the second
    // probe gets the very next id, neither the restart nor the 20 frames after it created an
    // object.
    const uint64_t newest = GameObject(std::string("probe")).id();
    table->Set_FlyCoin();
    EXPECT_EQ(table->FlyCoin, first) << "the same effect, shown again";
    EXPECT_FALSE(fly->Finished()) << "from its first coin again";
    h.Frames(20);
    int flying = 0;
    for (Image* c : fly->Coins) flying += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_GT(flying, 0);
    EXPECT_EQ(GameObject(std::string("probe")).id(), newest + 1) << "no object was made in between";
}

TEST_F(WinCountUpTest, CoinEffectPlaysOnceThenIdlesAndLeavesWithTheTable) {
    Open();
    Vorn_Data::WinScore = 6000;
    table->Set_FlyCoin();
    GameObject* effect = table->FlyCoin;
    auto* fly = effect->GetComponent<Cs_CoinFly>();
    ASSERT_NE(fly, nullptr);
    // Without coins the loop that expects every coin hidden would pass without checking anything.
    ASSERT_FALSE(fly->Coins.empty());
    h.Frames(20);
    int flying = 0;
    for (Image* c : fly->Coins) flying += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_GT(flying, 0) << "coins in the air";
    h.Frames(static_cast<int>(fly->Duration() * 60) + 2);
    EXPECT_TRUE(fly->Finished());
    for (Image* c : fly->Coins) EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_TRUE(Engine::Instance().IsAlive(effect)) << "it idles until the table removes it";
    // Leaving the table takes the effect with it.
    Object::Destroy(root);
    h.Frame();
    // The effect is not a child of the table's root, so it does not go with the hierarchy; the
    // table has to remove it when it is destroyed.
    EXPECT_FALSE(Engine::Instance().IsAlive(effect));
    EXPECT_EQ(h.Find("Jp_CoinFly_BAll"), nullptr);
}

TEST_F(WinCountUpTest, WinBoxesFrameAndTintOnlyTheWinningCells) {
    Open();
    // The four bells sit in the corners and complete no line, so the win comes from the count
    // alone and the frames must follow the counted cells.
    ASSERT_TRUE(Spin({4, 1, 4, 2, 3, 0, 4, 5, 4}, 50));  // four bells: cells 0, 2, 6, 8
    ASSERT_TRUE(RunTo(TableFlow::ShowWin));
    EXPECT_EQ(Vorn_Data::WinScore, 100);
    for (int i = 0; i < 9; ++i) {
        const bool win = i == 0 || i == 2 || i == 6 || i == 8;
        Cs_RollVorn* c = table->Cs_Roll[static_cast<size_t>(i)];
        EXPECT_EQ(c->Roll_Box->gameObject()->activeSelf(), win) << "cell " << i;
        EXPECT_EQ(c->Roll_BoxBG->color, win ? Color::Magenta() : Color::White()) << "cell " << i;
        EXPECT_EQ(c->IsWin, win) << "cell " << i;
    }
    // The next spin clears them.
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    // Taking the win brings the flow back to Play, where the next spin can start.
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    // A losing window, so no new win can set the frames again; they are checked as soon as the
    // spin has started.
    ASSERT_TRUE(Spin(kLosing));
    for (Cs_RollVorn* c : table->Cs_Roll) {
        EXPECT_FALSE(c->Roll_Box->gameObject()->activeSelf());
        EXPECT_EQ(c->Roll_BoxBG->color, Color::White());
        EXPECT_FALSE(c->IsWin);
    }
}

}  // namespace
}  // namespace table_test
