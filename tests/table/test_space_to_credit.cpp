// One player action end to end: Space spins the table, the win is taken and
// counted into the credit, and the flow logs each step in order.
#include "TableFixture.h"
#include "platform/KeyRouting.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

std::vector<std::string> FlowLines(const Harness& h) {
    std::vector<std::string> lines;
    for (const LogLine& l : h.Log()) {
        if (l.text.find("-->") != std::string::npos) lines.push_back(l.text);
    }
    return lines;
}

TEST_F(TableTest, SpaceSpinsAndTheTakenWinIsCountedIntoTheCredit) {
    Open();
    const int64_t before = Vorn_Data::MyCoins;
    h.ClearLog();
    ScriptWindow(kTopLychees, 50);
    ASSERT_EQ(KeyRouting::Handle("Space"), "BTN_Spin");
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    ASSERT_TRUE(RunTo(TableFlow::Init));

    EXPECT_EQ(Vorn_Data::MyCoins, before - 80 + 100);
    EXPECT_EQ(SavedCredit(), std::to_string(before - 80 + 100));
    const std::vector<std::string> expected = {"PA_Play-->PA_Roll", "PA_Roll-->PA_ShowWin",
                                               "PA_ShowWin-->PA_WaitCompare", "PA_WaitCompare-->PA_AddCoin",
                                               "PA_AddCoin-->PA_Init"};
    EXPECT_EQ(FlowLines(h), expected);
}

}  // namespace
}  // namespace table_test
