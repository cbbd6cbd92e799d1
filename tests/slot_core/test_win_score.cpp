// Line evaluation and payout: each window of the pay rules' worked examples and
// edge cases, evaluated in the game's order (lines, counts, win).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "slot_core/Vorn_Data.h"

namespace {

using Window = std::array<int32_t, 9>;

// Runs fixed nine-cell windows through Check_Line, Check_RollNum and Get_WinScore, then compares
// the win, the big-win flag, the marked cells, the winning lines and the symbol counts with
// expected values. Input and results live in static members of Vorn_Data, so the tests reset it
// before and after they use it. One parameterised body serves the whole case table. Two separate
// tests look at what the table cannot show: the counts between the last two calls, and a window
// filled with a value that is no symbol.
struct LineCase {
    int32_t line;
    int32_t mode;
};

// One row of the table, filled by position, so the order of the fields matters. Cells are numbered
// 0 to 8, row by row. The marked cells include those that earn a count prize as well as those on a
// winning line, so a case can have marks and no lines.
struct WinCase {
    const char* name;
    Window window;
    int32_t totalBet;
    int64_t winScore;
    bool bigWin;
    std::vector<int32_t> marked;  // cells in Roll_Win
    std::vector<LineCase> lines;  // winning lines and their modes
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr Window Same(int32_t s) {
    return {s, s, s, s, s, s, s, s, s};
}

// A total bet of 80 makes a line bet of 10, and each win is the sum of its line pays and its count
// prize. Nine lychees give 8 lines x 100 + 100,000 = 100,800. A blue seven line with three sevens
// gives 10,000 + 120 = 10,120. The top bet of 40,960 is 512 times 80, so nine blue sevens grow
// from 1,080,000 to 552,960,000.
const std::vector<WinCase>& Cases() {
    static const std::vector<WinCase> cases = {
        {"lychee line, three lychees pay nothing as a count",
         {0, 0, 0, 1, 2, 3, 4, 5, 6},
         80,
         100,
         false,
         {0, 1, 2},
         {{1, 0}}},
        {"four bells anywhere", {4, 1, 4, 2, 3, 0, 4, 5, 4}, 160, 200, false, {0, 2, 6, 8}, {}},
        {"three bells anywhere", {4, 0, 4, 1, 2, 3, 5, 4, 6}, 80, 40, false, {0, 2, 7}, {}},
        {"three watermelons off a line pay nothing", {3, 0, 3, 1, 2, 4, 3, 5, 6}, 80, 0, false, {}, {}},
        {"mixed sevens on a diagonal", {7, 1, 2, 3, 8, 5, 6, 0, 7}, 80, 2120, false, {0, 4, 8}, {{3, 9}}},
        {"red seven line and four sevens", {7, 7, 7, 8, 0, 1, 2, 3, 4}, 80, 3800, false, {0, 1, 2, 3}, {{1, 7}}},
        {"nine different symbols", {6, 7, 8, 0, 1, 2, 3, 4, 5}, 80, 2000, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"nine lychees",
         Same(0),
         80,
         100800,
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}},
        {"nine blue sevens",
         Same(8),
         80,
         1080000,
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
        {"nine blue sevens at the top bet",
         Same(8),
         40960,
         552960000,
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}}},
        // Edge cases.
        // Cells 0, 5 and 7 share no line.
        {"three red sevens off every line", {7, 0, 1, 2, 3, 7, 4, 7, 5}, 80, 120, false, {0, 5, 7}, {}},
        {"three sevens of mixed colour off every line", {7, 0, 1, 2, 3, 8, 4, 8, 5}, 80, 120, false, {0, 5, 7}, {}},
        {"three stars off every line", {5, 0, 1, 2, 3, 5, 4, 5, 6}, 80, 50, false, {0, 5, 7}, {}},
        {"three bars off every line", {6, 0, 1, 2, 3, 6, 4, 6, 5}, 80, 70, false, {0, 5, 7}, {}},
        {"three oranges off every line pay nothing", {1, 0, 2, 3, 4, 1, 5, 1, 6}, 80, 0, false, {}, {}},
        {"three grapes off every line pay nothing", {2, 0, 1, 3, 4, 2, 5, 2, 6}, 80, 0, false, {}, {}},
        {"seven lychees",
         {0, 0, 0, 0, 0, 0, 0, 1, 2},
         80,
         3400,
         true,
         {0, 1, 2, 3, 4, 5, 6},
         {{0, 0}, {1, 0}, {4, 0}, {5, 0}}},
        {"blue seven line and three sevens", {8, 8, 8, 0, 1, 2, 3, 4, 5}, 80, 10120, false, {0, 1, 2}, {{1, 8}}},
        {"lines sharing a cell each pay",
         {0, 0, 0, 0, 1, 2, 0, 3, 4},
         80,
         300,
         false,
         {0, 1, 2, 3, 6},
         {{1, 0}, {5, 0}}},
        {"eight different and one repeated", {0, 1, 2, 3, 4, 5, 6, 7, 0}, 80, 0, false, {}, {}},
    };
    return cases;
}

// Prints the window as three rows for failure messages, such as "7 7 7 / 8 0 1 / 2 3 4". The last
// cell gets no separator.
std::string Describe(const Window& w) {
    std::ostringstream out;
    for (int i = 0; i < 9; ++i) out << w[i] << (i % 3 == 2 ? (i == 8 ? "" : " / ") : " ");
    return out.str();
}

class WinScoreTable : public ::testing::TestWithParam<WinCase> {
protected:
    void SetUp() override { Vorn_Data::Reset(); }
    void TearDown() override { Vorn_Data::Reset(); }
};

TEST_P(WinScoreTable, EvaluatesWindowIntoWinMarksLinesAndCounts) {
    const WinCase& c = GetParam();
    Vorn_Data::Roll_Frame = c.window;
    Vorn_Data::TotalBet = c.totalBet;
    // Stale results of an earlier spin must not leak into this one.
    Vorn_Data::Roll_Win.fill(1);
    Vorn_Data::LineWin.fill(1);
    // No case expects mode 5, so an entry that is left unwritten shows up as a mismatch.
    Vorn_Data::LineWinMode.fill(5);
    // Starting from the opposite of the expected flag makes a case fail if the evaluation sets the
    // flag only in one direction.
    Vorn_Data::IsBigWin = !c.bigWin;
    Vorn_Data::WinScore = -1;

    // The order matters: the win is worked out from the lines and counts that the first two calls
    // leave behind.
    Vorn_Data::Check_Line();
    Vorn_Data::Check_RollNum();
    Vorn_Data::Get_WinScore();

    SCOPED_TRACE(std::string(c.name) + ": " + Describe(c.window) + " at bet " + std::to_string(c.totalBet));
    EXPECT_EQ(Vorn_Data::WinScore, c.winScore);
    EXPECT_EQ(Vorn_Data::IsBigWin, c.bigWin);

    // Cells not listed stay 0 here, so the comparison also fails on a mark too many.
    std::array<int32_t, 9> marked{};
    for (int32_t cell : c.marked) marked[cell] = 1;
    EXPECT_EQ(Vorn_Data::Roll_Win, marked) << "Roll_Win";

    std::array<int32_t, 10> lineWin{};
    std::array<int32_t, 10> lineMode{};
    for (const LineCase& l : c.lines) {
        lineWin[l.line] = 1;
        lineMode[l.line] = l.mode;
    }
    // This check is needed beside the mode check: a winning lychee line has mode 0, the same value
    // a losing line reads.
    EXPECT_EQ(Vorn_Data::LineWin, lineWin) << "LineWin";
    EXPECT_EQ(Vorn_Data::LineWinMode, lineMode) << "LineWinMode (a losing line reads 0)";

    // After the win, Roll_Num holds the plain count of each symbol, sevens apart.
    std::array<int32_t, 9> counts{};
    // The symbol is used directly as an index, so windows in the table may hold only 0 to 8.
    for (int32_t s : c.window) counts[s] += 1;
    EXPECT_EQ(Vorn_Data::Roll_Num, counts) << "Roll_Num";
}

INSTANTIATE_TEST_SUITE_P(WorkedExamplesAndEdges, WinScoreTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WinCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, and they must be unique. Two case names that
                                 // differ only in punctuation would become the same. The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(WinScoreCounts, MergedSevenCountDrivesPrizeBeforeRecount) {
    // Between the count step and the win, entry 7 carries red plus blue sevens.
    Vorn_Data::Reset();
    Vorn_Data::Roll_Frame = {7, 0, 1, 8, 2, 8, 3, 8, 4};  // four sevens, no line
    Vorn_Data::TotalBet = 80;
    Vorn_Data::Check_Line();
    Vorn_Data::Check_RollNum();
    // One red seven plus three blue ones gives 4 here, while entry 8 still holds its own 3.
    EXPECT_EQ(Vorn_Data::Roll_Num[7], 4);
    EXPECT_EQ(Vorn_Data::Roll_Num[8], 3);
    Vorn_Data::Get_WinScore();
    EXPECT_EQ(Vorn_Data::WinScore, 800);  // four sevens: 80 line bets of 10
    // Get_WinScore has put the plain red count back, so code that needs the merged count must read
    // it before that call.
    EXPECT_EQ(Vorn_Data::Roll_Num[7], 1);
    EXPECT_EQ(Vorn_Data::Roll_Num[8], 3);
    Vorn_Data::Reset();
}

TEST(WinScoreCounts, NonSymbolCellsAreNotCountedOutOfRange) {
    // Get_All_Fin(9) fills the window with the mixed-sevens mode value; the
    // evaluation must stay inside its arrays and pay only the eight lines.
    Vorn_Data::Reset();
    Vorn_Data::Get_All_Fin(9);
    Vorn_Data::TotalBet = 80;
    Vorn_Data::Check_Line();
    Vorn_Data::Check_RollNum();
    Vorn_Data::Get_WinScore();
    // Eight lines at 200 line bets of 10 each come to 16,000. There is no count prize on top,
    // because 9 is not a symbol index and every count stays 0.
    EXPECT_EQ(Vorn_Data::WinScore, 8 * 200 * 10);
    EXPECT_FALSE(Vorn_Data::IsBigWin);
    EXPECT_EQ(Vorn_Data::Roll_Num, (std::array<int32_t, 9>{}));
    Vorn_Data::Reset();
}

}  // namespace
