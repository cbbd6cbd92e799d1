// What the player sees of a win and of the history: every winning line gets
// an outline and its number over the reels (not colour alone), and the
// history panel (button and H key) shows each spin as a small copy of its
// window with the same outlines, the figures of the session and the
// lifetime, and the machine's exact return, in both languages.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "platform/KeyRouting.h"
#include "slot_core/MachineReturn.h"
#include "slot_core/SpinHistory.h"
#include "table/Cs_History.h"
#include "table/Cs_WinLines.h"

namespace table_test {
namespace {

class WinLinesAndHistory : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SpinHistory::Reset();
    }
    void TearDown() override {
        SpinHistory::Reset();
        TableTest::TearDown();
    }
    // Spins `window` and takes whatever it wins, back to waiting for a spin.
    void Play(const std::array<int, 9>& window) {
        ASSERT_TRUE(Spin(window));
        ASSERT_TRUE(h.RunUntil([&] {
            return Cs_PlayTamsel::Play_Pa == TableFlow::Play || Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare;
        }));
        if (Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) {
            ASSERT_TRUE(h.Press("BTN_AddSCore"));
            ASSERT_TRUE(RunTo(TableFlow::Play));
        }
    }
    std::string Numbers(const Cs_WinLines& lines) {
        std::string out;
        for (size_t L = 0; L < 8; ++L) {
            if (!lines.Badge[L]->activeSelf()) continue;
            out += lines.Badge[L]->Find("Number")->GetComponent<Text>()->text;
        }
        return out;
    }
    Cs_History* Panel() { return root->GetComponentInChildren<Cs_History>(); }
};

struct LinesCase {
    const char* name;
    std::array<int, 9> window;
    uint32_t lines;       // bit L: line L outlined
    const char* numbers;  // the plates on show, in line order
};

const LinesCase kLines[] = {
    {"top row", kTopLychees, 1u << 1, "2"},
    {"top row and left column share a cell", {0, 0, 0, 0, 1, 2, 0, 3, 4}, 1u << 1 | 1u << 5, "26"},
    {"mixed sevens on a diagonal", {7, 1, 2, 3, 8, 5, 6, 0, 7}, 1u << 3, "4"},
    {"a count prize alone outlines no line", {4, 1, 4, 2, 3, 0, 4, 5, 4}, 0, ""},
    {"nine different outlines no line", kNineDifferent, 0, ""},
};

TEST_F(WinLinesAndHistory, EachWinningLineIsOutlinedAndNumberedUntilTheNextSpin) {
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    for (const LinesCase& c : kLines) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Spin(c.window));
        ASSERT_EQ(table->WinLines->Shown(), 0u) << "no outline while the reels turn";
        ASSERT_TRUE(h.RunUntil([&] { return Cs_PlayTamsel::Play_Pa != TableFlow::Roll; }));
        EXPECT_EQ(table->WinLines->Shown(), c.lines);
        EXPECT_EQ(Numbers(*table->WinLines), c.numbers);
        // The cells of every win keep their own frame as well.
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(table->Cs_Roll[i]->Roll_Box->gameObject()->activeSelf(), Vorn_Data::Roll_Win[i] == 1) << i;
        }
        if (Cs_PlayTamsel::Play_Pa != TableFlow::Init && Cs_PlayTamsel::Play_Pa != TableFlow::Play) {
            ASSERT_TRUE(h.RunUntil([&] { return Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare; }));
            ASSERT_TRUE(h.Press("BTN_AddSCore"));
        }
        ASSERT_TRUE(RunTo(TableFlow::Play));
        EXPECT_EQ(table->WinLines->Shown(), c.lines) << "still on show while waiting for the next spin";
    }
}

TEST_F(WinLinesAndHistory, ThePanelShowsEachSpinWithItsLinesAndTheFiguresInBothLanguages) {
    struct Lang {
        const char* path;
        const char* lines;
        const char* noWin;
        const char* result;
        const char* credit;
        std::string machine;
    };
    const MachineFigures& f = MachineReturn::Figures();
    ASSERT_TRUE(f.known);
    const std::string rtp = Cs_History::Percent(f.rtp), hit = Cs_History::Percent(f.hitRate);
    const Lang langs[] = {
        {kTableEn, "Lines 2, 6", "No win", "Bet 80   Win 300", "Credit 9,740",
         "Machine's exact return " + rtp + ", hit frequency " + hit},
        {kTable, "連線 2、6", "未中獎", "下注 80　贏分 300", "餘額 9,740", "機台理論回報率 " + rtp + "，中獎率 " + hit},
    };
    for (const Lang& lang : langs) {
        SCOPED_TRACE(lang.path);
        Relaunch();
        SpinHistory::Reset();
        GsData::MyCoins = 10000;
        Open(lang.path);
        ASSERT_TRUE(RunTo(TableFlow::Play));
        Cs_History* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        for (int i = 0; i < 6; ++i) Play(kLosing);
        Play({0, 0, 0, 0, 1, 2, 0, 3, 4});  // lines 1 and 5 and five lychees: 300

        EXPECT_EQ(KeyRouting::Handle("H"), "BTN_History");
        h.Frame();
        ASSERT_TRUE(panel->gameObject()->activeSelf());
        // Newest first: the winning spin on top, with its window and lines.
        const Cs_History::Row& top = panel->Rows[0];
        EXPECT_TRUE(top.Root->activeSelf());
        EXPECT_EQ(top.Lines->Shown(), 1u << 1 | 1u << 5);
        EXPECT_EQ(Numbers(*top.Lines), "26");
        const std::array<int, 9> cells = {0, 0, 0, 0, 1, 2, 0, 3, 4};
        for (size_t i = 0; i < 9; ++i) {
            const bool won = cells[i] == 0;
            EXPECT_EQ(top.Cell[i]->sprite, table->Roll_Tx[2 * static_cast<size_t>(cells[i]) + (won ? 1 : 0)]) << i;
            EXPECT_EQ(top.Frame[i]->gameObject()->activeSelf(), won) << i;
        }
        EXPECT_EQ(top.Txt_Result->text, lang.result);
        EXPECT_EQ(top.Txt_Credit->text, lang.credit);  // 10000 - 7 x 80 + 300
        EXPECT_EQ(top.Txt_Lines->text, lang.lines);
        EXPECT_EQ(panel->Rows[1].Txt_Lines->text, lang.noWin);
        EXPECT_EQ(panel->Rows[1].Lines->Shown(), 0u);
        // Figures: seven spins, 560 bet, 300 won, one win in seven.
        const std::array<std::string, 7> figures = {"7", "560", "300", "300", "14.29 %", "0 / 0 / 0", "53.57 %"};
        for (size_t i = 0; i < figures.size(); ++i) {
            EXPECT_EQ(panel->Txt_Session[i]->text, figures[i]) << i;
            EXPECT_EQ(panel->Txt_Lifetime[i]->text, figures[i]) << i;
        }
        EXPECT_EQ(panel->Txt_Machine->text, lang.machine);
        EXPECT_EQ(panel->Txt_Page->text, "1 - 5 / 7");
        ASSERT_TRUE(h.Press("BTN_HistoryNext"));
        EXPECT_EQ(panel->Txt_Page->text, "6 - 7 / 7");
        EXPECT_TRUE(panel->Rows[1].Root->activeSelf());
        EXPECT_FALSE(panel->Rows[2].Root->activeSelf());
        ASSERT_TRUE(h.Press("BTN_HistoryNext"));
        EXPECT_EQ(panel->Txt_Page->text, "6 - 7 / 7") << "no page past the last";

        // The panel covers the table: Space does not spin beneath it; H closes it.
        EXPECT_EQ(KeyRouting::Handle("Space"), "");
        EXPECT_EQ(KeyRouting::Handle("H"), "BTN_HistoryClose");
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        ASSERT_TRUE(h.Press("BTN_History"));
        EXPECT_EQ(panel->Txt_Page->text, "1 - 5 / 7") << "opens on the newest page";
        EXPECT_EQ(KeyRouting::Handle("Escape"), "Btn_Close");
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

TEST_F(WinLinesAndHistory, AnEmptyHistorySaysSoAndThePayTableShowsTheExactFigures) {
    Open(kTableEn);
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(h.Press("BTN_History"));
    Cs_History* panel = Panel();
    EXPECT_TRUE(panel->Txt_Empty->gameObject()->activeSelf());
    for (const Cs_History::Row& r : panel->Rows) EXPECT_FALSE(r.Root->activeSelf());
    EXPECT_EQ(panel->Txt_Session[4]->text, "0.00 %");
    EXPECT_EQ(KeyRouting::Handle("H"), "BTN_HistoryClose");
    const MachineFigures& f = MachineReturn::Figures();
    EXPECT_EQ(Label("PayTable_Return"), "Exact return " + Cs_History::Percent(f.rtp));
    EXPECT_EQ(Label("PayTable_Hit"), "Hit frequency " + Cs_History::Percent(f.hitRate));
    EXPECT_EQ(Cs_History::Percent(16.7955529), "1,679.56 %");
    EXPECT_EQ(Cs_History::Percent(0.475124), "47.51 %");
    // Figures at the 64-bit limits still read as numbers (a lifetime of
    // saturated winnings over the smallest bet).
    EXPECT_EQ(Cs_History::Percent(9223372036854775807.0 / 80), "11,529,215,046,068,469,760.00 %");
    EXPECT_EQ(Cs_History::Percent(0), "0.00 %");
}

}  // namespace
}  // namespace table_test
