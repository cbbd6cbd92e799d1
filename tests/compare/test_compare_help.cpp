// What the compare screen tells the player: the rules panel (its button and
// R, the rates it shows read from the game's own table, what it covers) and
// the way back offered at once after a lost turn.
#include <gtest/gtest.h>

#include <string>

#include "compare/CompareFixture.h"
#include "compare/LineRates.h"
#include "platform/KeyRouting.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"

namespace compare_test {
namespace {

class CompareHelp : public CompareFixture {
protected:
    GameObject* Rules() const { return screen->Find("CompareRulesUI"); }
    bool Reachable(const char* name) const { return UIInput::IsReachable(UIInput::FindButton(name)); }
    bool WayBackShown() const {
        GameObject* glow = screen->Find("Img_ExitGlow");
        GameObject* tip = screen->Find("Txt_WayBack");
        EXPECT_TRUE(glow && tip);
        const bool on = glow && glow->activeInHierarchy();
        EXPECT_EQ(on, tip && tip->activeInHierarchy()) << "the frame and the tip go together";
        return on;
    }
};

TEST_F(CompareHelp, RulesOpenAndCloseByButtonKeyAndCloseAndCoverThePicksOnly) {
    Open(500);
    ASSERT_NE(Rules(), nullptr);
    EXPECT_FALSE(Rules()->activeInHierarchy());

    struct Way {
        const char* open;   // a button, or "R" for the key
        const char* close;  // a button, or "R"
    };
    const Way ways[] = {{"BTN_Rules", "BTN_Rules"}, {"R", "R"}, {"BTN_Rules", "Btn_Close"}};
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.open) + " then " + w.close);
        auto act = [&](const char* what) {
            return std::string(what) == "R" ? KeyRouting::Handle("R") == "BTN_Rules" : h.Press(what);
        };
        ASSERT_TRUE(act(w.open));
        EXPECT_TRUE(Rules()->activeInHierarchy());
        // The panel covers the picks; the exit and the rules button stay free.
        for (const char* pick : kPickButtons) EXPECT_FALSE(Reachable(pick)) << pick;
        EXPECT_TRUE(Reachable("BTN_Exit"));
        EXPECT_EQ(game->PlayFlow_B, CompareFlow::Play) << "reading the rules changes nothing in the game";
        ASSERT_TRUE(act(w.close));
        EXPECT_FALSE(Rules()->activeInHierarchy());
        for (const char* pick : kPickButtons) EXPECT_TRUE(Reachable(pick)) << pick;
    }
}

TEST_F(CompareHelp, RulesShowTheRatesTheGamePaysWithInBothLanguages) {
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        GsData::LanguageMode = lang;
        Open(500);
        for (int t = 1; t <= 10; ++t) {
            GameObject* entry = screen->Find("RuleLine_" + std::to_string(t));
            ASSERT_NE(entry, nullptr) << t;
            GameObject* rate = entry->Find("Rate");
            ASSERT_NE(rate, nullptr);
            EXPECT_EQ(rate->GetComponent<::Text>()->text,
                      "x " + std::to_string(game->Line_Rate[static_cast<size_t>(t - 1)]))
                << "line type " << t;
        }
        EXPECT_EQ(game->Line_Rate, kLineRates);
        EXPECT_EQ(Label("Rules_Title"), lang == 0 ? "比倍規則" : "COMPARE RULES");
        EXPECT_NE(Label("Rules_JP").find("1,000"), std::string::npos) << "the jackpot's starting value";
        Object::Destroy(table);
        h.Frame();
    }
}

TEST_F(CompareHelp, TheWayBackShowsOnlyOnceALostTurnHasEndedTheGame) {
    struct Case {
        const char* name;
        int pick;
        std::initializer_list<int> draws;
        bool over;
    };
    const Case cases[] = {
        {"lost, no line", 2, {6, 7, 8, 5, 50}, true},
        {"won", 0, {2, 5, 0, 1, 50}, false},
        {"drawn", 1, {4, 0, 4, 1, 50}, false},
        // A line on a lost turn pays: the game goes on.
        {"lost with a line", 0, {8, 3, 3, 3, 50}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(500);
        EXPECT_FALSE(WayBackShown());
        ASSERT_TRUE(Pick(c.pick, c.draws));
        // Hidden at every step until the flow rests in "PB_Over".
        ASSERT_TRUE(h.RunUntil([&] {
            EXPECT_EQ(WayBackShown(), game->PlayFlow_B == CompareFlow::Over) << game->PlayFlow_B;
            return game->PlayFlow_B == CompareFlow::Play || game->PlayFlow_B == CompareFlow::Over;
        }));
        h.Frame();
        EXPECT_EQ(game->PlayFlow_B == CompareFlow::Over, c.over);
        EXPECT_EQ(WayBackShown(), c.over);
        if (c.over) {
            EXPECT_EQ(Label("Txt_WayBack"), "Score gone: press the exit (top left) to return to the table");
            ASSERT_TRUE(h.Press("BTN_Exit"));
            EXPECT_TRUE(Vorn_Data::Conpare_OK);
        } else {
            Object::Destroy(table);
        }
        h.Frame();
        Vorn_Data::Conpare_OK = false;
    }
}

}  // namespace
}  // namespace compare_test
