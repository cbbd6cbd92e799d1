// Auto-play runs: a chosen number of spins and the player's stop rules, each
// ending the run at the right spin with a tip that says why, in both
// languages; with no count and no rule it plays on as the plain switch does.
#include <algorithm>
#include <cctype>
#include <ostream>

#include "TableFixture.h"

namespace table_test {
namespace {

struct RuleCase {
    const char* name;
    AutoPlayRules rules;
    int64_t credit;                         // at the table's opening
    int32_t adsCnt;                         // spins-until-reward counter in the store
    std::vector<std::array<int, 9>> spins;  // the windows, in order
    size_t spinsMade;                       // spins the run makes before it ends
    bool stops;                             // false: still running after them
    TableFlow::Name restsIn;                // where the flow waits once it ended
    const char* tipZh;
    const char* tipEn;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

AutoPlayRules Count(int32_t n) {
    AutoPlayRules r;
    r.count = n;
    return r;
}
AutoPlayRules WinAtLeast(int64_t n) {
    AutoPlayRules r;
    r.stopOnWinAtLeast = n;
    return r;
}
AutoPlayRules BigWin() {
    AutoPlayRules r;
    r.stopOnBigWin = true;
    return r;
}
AutoPlayRules CreditBelow(int64_t n) {
    AutoPlayRules r;
    r.stopBelowCredit = n;
    return r;
}
AutoPlayRules Bonus() {
    AutoPlayRules r;
    r.stopOnBonus = true;
    return r;
}

std::vector<std::array<int, 9>> Losing(size_t n) {
    return std::vector<std::array<int, 9>>(n, kLosing);
}

const RuleCase kCases[] = {
    {"ten spins", Count(10), 10000, 1000000, Losing(10), 10, true, TableFlow::Play, "自動完成：10 次",
     "Auto done: 10 spins"},
    {"twenty-five spins", Count(25), 10000, 1000000, Losing(25), 25, true, TableFlow::Play, "自動完成：25 次",
     "Auto done: 25 spins"},
    {"a win of at least 100",
     WinAtLeast(100),
     10000,
     1000000,
     {kLosing, kLosing, kTopLychees},
     3,
     true,
     TableFlow::WaitCompare,
     "自動停止：贏分 100 以上",
     "Auto stopped: win of 100+"},
    {"a win below the threshold plays on",
     WinAtLeast(101),
     10000,
     1000000,
     {kTopLychees, kLosing, kLosing},
     3,
     false,
     TableFlow::None,
     "",
     ""},
    {"a big win",
     BigWin(),
     10000,
     1000000,
     {kTopLychees, kLosing, kNineDifferent},
     3,
     true,
     TableFlow::WaitCompare,
     "自動停止：大獎",
     "Auto stopped: big win"},
    {"credit below 1,000", CreditBelow(1000), 1100, 1000000, Losing(3), 2, true, TableFlow::Play,
     "自動停止：餘額低於 1,000", "Auto stopped: credit under 1,000"},
    {"credit already below the floor", CreditBelow(1000), 900, 1000000, Losing(1), 0, true, TableFlow::Play,
     "自動停止：餘額低於 1,000", "Auto stopped: credit under 1,000"},
    {"the free-coins bonus", Bonus(), 10000, 3, Losing(3), 2, true, TableFlow::Play, "自動停止：免費金幣獎勵",
     "Auto stopped: free-coins bonus"},
    {"no count and no rule: big win, bonus and low credit play on",
     AutoPlayRules{},
     1100,
     2,
     {kNineDifferent, kLosing, kLosing, kTopLychees, kLosing},
     5,
     false,
     TableFlow::None,
     "",
     ""},
};

class AutoPlayRulesTest : public TableTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AutoPlayRulesTest, RunEndsAtItsRuleWithATipSayingWhy) {
    const RuleCase& c = GetParam();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Relaunch();
        h.ClearLog();
        h.store().SetInt("Ads_cnt", c.adsCnt);
        GsData::LanguageMode = english ? 1 : 0;
        GsData::MyCoins = c.credit;
        Settings::Current().autoPlay = c.rules;
        Open(english ? kTableEn : kTable);
        ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);

        // Each spin's window is scripted while the flow waits for it.
        ScriptWindow(c.spins[0]);
        ASSERT_TRUE(h.Press("BTN_AutoPlay"));
        size_t spins = Cs_PlayTamsel::Play_Pa == TableFlow::Roll ? 1 : 0;
        TableFlow::Name last = Cs_PlayTamsel::Play_Pa;
        auto over = [&] {
            return c.stops ? !table->IsAutoPlay : spins == c.spins.size() && Cs_PlayTamsel::Play_Pa == TableFlow::Play;
        };
        for (int frame = 0; frame < 40000 && !over() && spins <= c.spins.size(); ++frame) {
            h.Frame();
            const TableFlow::Name now = Cs_PlayTamsel::Play_Pa;
            if (now != last && now == TableFlow::Roll) ++spins;
            if (now != last && now == TableFlow::Play) ScriptWindow(spins < c.spins.size() ? c.spins[spins] : kLosing);
            last = now;
        }
        EXPECT_EQ(spins, c.spinsMade) << h.LogTail();
        if (!c.stops) {
            EXPECT_TRUE(table->IsAutoPlay);
            EXPECT_TRUE(Shown(h.Find("Img_IsAuto")));
            continue;
        }
        EXPECT_FALSE(table->IsAutoPlay);
        EXPECT_FALSE(Shown(h.Find("Img_IsAuto")));
        EXPECT_EQ(Label("Txt_GameTip"), english ? c.tipEn : c.tipZh);
        // Ten seconds on, nothing has moved on the player's behalf.
        h.Frames(600);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, c.restsIn) << h.LogTail();
        const std::vector<std::string> lines = h.FlowLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "PA_Play-->PA_Roll"), static_cast<long>(c.spinsMade));
        EXPECT_EQ(Label("Txt_GameTip"), english ? c.tipEn : c.tipZh);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, AutoPlayRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
                             }
                             return n;
                         });

// A run ended by its count starts afresh at the next press, and the player's
// own press ends a run at once.
TEST_F(AutoPlayRulesTest, NextPressStartsAFreshCountAndAPressEndsTheRun) {
    Settings::Current().autoPlay.count = 10;
    Open();
    Random::Seed(99);
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    ASSERT_TRUE(h.RunUntil([&] { return !table->IsAutoPlay; }, 20000));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    h.ClearLog();
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll) << "the press spins at once";
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    EXPECT_FALSE(table->IsAutoPlay);
    h.Frames(600);
    const std::vector<std::string> lines = h.FlowLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PA_Play-->PA_Roll"), 1);
}

}  // namespace
}  // namespace table_test
