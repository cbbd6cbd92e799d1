// The table at every moment of play, reached by playing: which buttons look
// disabled (and are drawn so), and what every shortcut would press there, so
// that no key does anything a player could not do with the pointer at that
// moment (Space never takes a win while the compare game is open, no key
// reaches a covered screen). Then the one-key loop played with Space alone.
#include <functional>
#include <map>
#include <set>

#include "TableFixture.h"
#include "compare/Cs_VornCompare.h"
#include "content/CompareTemplate.h"
#include "platform/KeyRouting.h"
#include "platform/Sprite.h"
#include "platform/UIFocus.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

using Names = std::set<std::string>;

// A table button and the look its template gives it (btn_<look>.svg).
const std::map<std::string, std::string> kLooks = {
    {"BTN_Spin", "spin"},      {"BTN_Stop", "stop"},         {"BTN_BetSub", "bet_down"},     {"BTN_BetAdd", "bet_up"},
    {"BTN_BetMax", "bet_max"}, {"BTN_Compare", "compare"},   {"BTN_AddSCore", "take"},       {"BTN_GameQuit", "quit"},
    {"BTN_AutoPlay", "auto"},  {"BTN_PayTable", "paytable"}, {"BTN_FreeCoins", "freecoins"},
};

// A moment is checked against these keys alone, so a shortcut left out of this list goes unchecked
// there. Tab, Left and Right move the focus and have their own test below.
const char* const kKeys[] = {"Space", "Up", "Down", "M", "A", "P", "S", "Enter", "Escape", "C", "1", "2", "3"};

// The two sets are compared whole with what is on show, so a table button in neither set must be
// hidden. BTN_Stop, for one, is in neither while the table waits for a spin.
struct Moment {
    const char* name;
    // This is the button's own state, not whether a key reaches it: under the quit question
    // BTN_Spin is still listed here although Space must press nothing.
    Names enabled;                            // table buttons on show and pressable by their state
    Names disabled;                           // table buttons on show, disabled
    // The values may name buttons that kLooks does not hold, such as Btn_Close on a panel or the
    // picks of the compare game.
    std::map<std::string, std::string> keys;  // key -> the button it would press; unlisted keys press nothing
};

// The table controls that act in every state.
const Names kAlways = {"BTN_AutoPlay", "BTN_PayTable", "BTN_FreeCoins"};
// Moments in which another screen takes the keys leave these out by giving a bare map instead of
// calling KeysWith.
const std::map<std::string, std::string> kAlwaysKeys = {
    {"A", "BTN_AutoPlay"}, {"P", "BTN_PayTable"}, {"S", "MyBTN_SoundOff"}};

// Takes base by value, so the shared constants passed in stay as they are.
Names With(Names base, const Names& more) {
    base.insert(more.begin(), more.end());
    return base;
}

// Inserting into a map keeps an entry that is already there, so a moment that gave its own meaning
// to A, P or S would win over the common one.
std::map<std::string, std::string> KeysWith(std::map<std::string, std::string> more) {
    more.insert(kAlwaysKeys.begin(), kAlwaysKeys.end());
    return more;
}

const Names kBets = {"BTN_BetSub", "BTN_BetAdd", "BTN_BetMax"};
// Built from kBets when the program starts, so it must stay below it. SPIN and STOP are left out
// because the moments differ in which of the two is on show.
const Names kSpinning = With(kBets, {"BTN_GameQuit"});

class TableKeysTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The base set-up comes first. The compare templates are added for the moments that press
        // BTN_Compare and wait for a live game.
        RegisterCompareTemplates();
    }

    // The second scripted draw decides whether the double-coins offer appears: 50 is used where
    // none is wanted, 5 where the offer must show. A failed ASSERT leaves only this helper, so
    // callers run on and the test has to look at HasFatalFailure.
    void ToWaitCompare(int offerDraw = 50) {
        Open();
        ASSERT_TRUE(Spin(kTopLychees, offerDraw));
        ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    }
    void ToCompareGame() {
        ToWaitCompare();
        ASSERT_TRUE(h.Press("BTN_Compare"));
        // The game may not exist yet in the frames after the press, so Live() is tested before it
        // is read. Waiting for Play matters because the picks answer to 1, 2 and 3 there, and no
        // longer once a turn spins.
        ASSERT_TRUE(h.RunUntil(
            [] { return Cs_VornCompare::Live() && Cs_VornCompare::Live()->PlayFlow_B == CompareFlow::Play; }));
    }

    // Every moment, with how to reach it from a fresh launch.
    std::vector<std::pair<Moment, std::function<void()>>> Moments() {
        // Building the list plays nothing; each lambda acts when called, and needs a fresh launch
        // because it opens a table of its own.
        return {
            {{"waiting for a spin",
              With(kAlways, With(kBets, {"BTN_Spin", "BTN_GameQuit"})),
              {},
              KeysWith({{"Space", "BTN_Spin"},
                        {"Up", "BTN_BetAdd"},
                        {"Down", "BTN_BetSub"},
                        {"M", "BTN_BetMax"},
                        {"Escape", "BTN_GameQuit"}})},
             [this] { Open(); }},
            {{"reels spinning", With(kAlways, {"BTN_Stop"}), kSpinning, KeysWith({{"Space", "BTN_Stop"}})},
             [this] {
                 Open();
                 ASSERT_TRUE(Spin(kTopLychees, 50));
                 h.Frame();
             }},
            {{"reels told to stop", kAlways, With(kSpinning, {"BTN_Stop"}), KeysWith({})},
             [this] {
                 Open();
                 ASSERT_TRUE(Spin(kTopLychees, 50));
                 // One frame on each side of the press: the first brings the table to the spinning
                 // moment above, the second lets the stop take effect before the buttons are read.
                 h.Frame();
                 ASSERT_TRUE(h.Press("BTN_Stop"));
                 h.Frame();
             }},
            {{"a win on show", kAlways, With(kSpinning, {"BTN_Stop"}), KeysWith({})},
             [this] {
                 Open();
                 ASSERT_TRUE(Spin(kTopLychees, 50));
                 // The win can be seen but not yet taken, so BTN_Compare and BTN_AddSCore are
                 // expected in neither set.
                 ASSERT_TRUE(RunTo(TableFlow::ShowWin));
             }},
            {{"a win waiting", With(kAlways, {"BTN_Compare", "BTN_AddSCore"}), With(kSpinning, {"BTN_Stop"}),
              KeysWith({{"Space", "BTN_AddSCore"}, {"C", "BTN_Compare"}})},
             [this] { ToWaitCompare(); }},
            {{"a win waiting with the double-coins offer", With(kAlways, {"BTN_Compare", "BTN_AddSCore"}),
              With(kSpinning, {"BTN_Stop"}),
              KeysWith({{"Space", "BTN_AddSCore"}, {"C", "BTN_Compare"}, {"Escape", "Btn_Close"}})},
             [this] {
                 AdNetAInfo::IsVideoLoaded = "Yes";  // so the offer stays on screen
                 ToWaitCompare(5);
                 // Proves the offer is up before the keys are judged, as it is what turns Escape
                 // from a dead key into Btn_Close.
                 ASSERT_TRUE(Shown(table->cs_freecoins->gameObject()));
             }},
            {{"a win counting in", kAlways, With(kSpinning, {"BTN_Stop", "BTN_Compare", "BTN_AddSCore"}), KeysWith({})},
             [this] {
                 ToWaitCompare();
                 // Once taken, the win's two buttons stay on show but disabled, so neither Space
                 // nor C can take or stake it a second time.
                 ASSERT_TRUE(h.Press("BTN_AddSCore"));
                 h.Frame();
             }},
            {{"the compare game waiting for a pick",
              kAlways,
              With(kSpinning, {"BTN_Stop", "BTN_Compare", "BTN_AddSCore"}),
              {{"Escape", "BTN_Exit"}, {"1", "BTN_Slt"}, {"2", "BTN_Slt01"}, {"3", "BTN_Slt02"}}},
             [this] { ToCompareGame(); }},
            {{"a compare turn spinning", kAlways, With(kSpinning, {"BTN_Stop", "BTN_Compare", "BTN_AddSCore"}), {}},
             [this] {
                 ToCompareGame();
                 // The pick starts the turn, and from then on the map is empty: even Escape must
                 // not leave while the turn spins.
                 ASSERT_TRUE(h.Press("BTN_Slt01"));
                 h.Frame();
             }},
            {{"the quit question",
              With(kAlways, With(kBets, {"BTN_Spin", "BTN_GameQuit"})),
              {},
              {{"Enter", "Btn_GO"}, {"Escape", "Btn_NO"}}},
             [this] {
                 Open();
                 // The table buttons below keep the state they had while waiting for a spin; the
                 // question changes the keys alone, down to Enter and Escape.
                 ASSERT_TRUE(h.Press("BTN_GameQuit"));
                 h.Frame();
             }},
            {{"the pay table open",
              With(kAlways, With(kBets, {"BTN_Spin", "BTN_GameQuit"})),
              {},
              KeysWith({{"Space", "BTN_Spin"},
                        {"Up", "BTN_BetAdd"},
                        {"Down", "BTN_BetSub"},
                        {"M", "BTN_BetMax"},
                        {"Escape", "Btn_Close"}})},
             [this] {
                 Open();
                 // Differs from waiting for a spin in one key: Escape closes the pay table instead
                 // of asking to quit.
                 ASSERT_TRUE(h.Press("BTN_PayTable"));
                 h.Frame();
             }},
            {{"the spins-until-reward bonus being prepared", kAlways, With(kSpinning, {"BTN_Spin"}), {}},
             [this] {
                 // Must be stored before the table opens. The first PA_Init takes one off the
                 // counter, so 1 runs out at once and the flow goes to the bonus instead of
                 // PA_Play.
                 h.store().SetInt("Ads_cnt", 1);
                 Open();
                 ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt02);
             }},
            {{"leaving for the lobby", kAlways, With(kSpinning, {"BTN_Spin"}), {}},
             [this] {
                 Open();
                 ASSERT_TRUE(h.Press("BTN_GameQuit"));
                 h.Frame();
                 // The quit needs both presses, the table's button and then the question's, with a
                 // frame after each. The state check makes sure the table is read while it is
                 // leaving.
                 ASSERT_TRUE(h.Press("Btn_GO"));
                 h.Frame();
                 ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::GoLobby01);
             }},
        };
    }

    // The table's buttons on show, split by whether they can be pressed.
    void ShownButtons(Names& enabled, Names& disabled) const {
        // Goes by the names in kLooks rather than by the object tree, so buttons of panels and of
        // the compare game are not sorted here.
        for (const auto& [name, look] : kLooks) {
            GameObject* obj = root->Find(name);
            // Tests the whole chain of parents, so a button that is active itself but sits in a
            // hidden group counts as hidden.
            if (!obj || !obj->activeInHierarchy()) continue;
            (obj->GetComponent<Button>()->interactable ? enabled : disabled).insert(name);
        }
    }

    // Sprite names in what the front end draws now.
    static Names DrawnSprites() {
        DrawList list;
        // Asks for the real draw commands, so the test sees the disabled look as drawn and not
        // just the flag on the button.
        FrontEnd::Draw(list);
        Names out;
        for (const DrawCommand& c : list.commands) {
            if (c.kind == DrawCommand::Kind::Sprite) out.insert(c.name);
        }
        return out;
    }
};

TEST_F(TableKeysTest, EveryMomentShowsWhatCanActAndEveryKeyPressesOnlyThat) {
    for (auto& [moment, reach] : Moments()) {
        SCOPED_TRACE(moment.name);
        // The flow state outlives a table, so without a relaunch one moment would leak into the
        // next.
        Relaunch();
        Random::ClearScript();  // what the last moment's spin left undrawn
        reach();
        // An ASSERT that fails inside reach() ends only that lambda. Going on would compare the
        // buttons of a moment that was never reached.
        if (HasFatalFailure()) return;

        Names enabled, disabled;
        ShownButtons(enabled, disabled);
        EXPECT_EQ(enabled, moment.enabled) << "state " << Cs_PlayTamsel::Play_Pa;
        EXPECT_EQ(disabled, moment.disabled) << "state " << Cs_PlayTamsel::Play_Pa;
        // Drawn with the disabled look, and only the disabled ones.
        const Names drawn = DrawnSprites();
        for (const auto& [name, look] : kLooks) {
            const bool dimmed = drawn.count("btn_" + look + "_disabled") != 0;
            if (enabled.count(name) || disabled.count(name)) {
                // Fails both ways: for an enabled button drawn dimmed and for a disabled one drawn
                // as usual.
                EXPECT_EQ(dimmed, disabled.count(name) != 0) << name;
            }
        }

        for (const char* key : kKeys) {
            // Target tells what the key would press without pressing it, so all the keys can be
            // tried on one unchanged moment.
            const Button* target = KeyRouting::Target(key);
            const std::string pressed = target ? target->gameObject()->name() : "";
            const auto it = moment.keys.find(key);
            EXPECT_EQ(pressed, it == moment.keys.end() ? "" : it->second)
                << "key " << key << " in state " << Cs_PlayTamsel::Play_Pa;
        }
    }
}

TEST_F(TableKeysTest, SpaceAlonePlaysASpinToTheCreditAndNeverTouchesAnOpenCompareGame) {
    Open();
    const int64_t before = Vorn_Data::MyCoins;
    // Scripts the draws without starting the spin, which has to come from Space here.
    ScriptWindow(kTopLychees, 50);
    // Space spins, stops, and takes the win once it waits; pressed every frame.
    std::vector<std::string> pressed;
    ASSERT_TRUE(h.RunUntil([&] {
        const std::string p = KeyRouting::Handle("Space");
        // Space is pressed before every frame, so repeats of the same button are folded into one
        // entry and the list shows just the order of changes.
        if (!p.empty() && (pressed.empty() || pressed.back() != p)) pressed.push_back(p);
        return Cs_PlayTamsel::Play_Pa == TableFlow::Init;
    }));
    EXPECT_EQ(pressed, (std::vector<std::string>{"BTN_Spin", "BTN_Stop", "BTN_AddSCore"}));
    // The smallest bet of 80 goes out and the win of 100 comes in, so the credit ends 20 higher.
    EXPECT_EQ(Vorn_Data::MyCoins, before - 80 + 100);

    // With the compare game open, Space takes nothing, however often pressed.
    ASSERT_TRUE(RunTo(TableFlow::Play));
    Random::ClearScript();  // the stopped reels drew less than scripted
    ASSERT_TRUE(Spin(kTopLychees, 50));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_EQ(KeyRouting::Handle("C"), "BTN_Compare");
    // Starts straight after the press of C with no frame between, so the frames in which the game
    // is still opening are covered too.
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(KeyRouting::Handle("Space"), "") << "frame " << i << ", " << Cs_PlayTamsel::Play_Pa;
        h.Frame();
    }
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Compare);
    // Catches a win taken at any time during the loop. The first spin cannot leave this line in
    // the log, since it never entered PA_Compare.
    EXPECT_FALSE(h.LogContains("PA_Compare-->PA_AddCoin"));
}

TEST_F(TableKeysTest, TheRingFollowsSpinToStopAndTheArrowsWithEnterPickACompareCell) {
    auto focused = [] {
        const Button* b = UIFocus::Current();
        return b ? b->gameObject()->name() : std::string();
    };
    Open();
    // Tabs until SPIN has the ring instead of relying on its place in the order; the limit of 20
    // ends the search if it is never reached.
    for (int i = 0; i < 20 && focused() != "BTN_Spin"; ++i) KeyRouting::Handle("Tab");
    ASSERT_EQ(focused(), "BTN_Spin");
    ScriptWindow(kTopLychees, 50);
    ASSERT_EQ(KeyRouting::Handle("Enter"), "BTN_Spin");
    h.Frame();
    EXPECT_EQ(focused(), "BTN_Stop") << "STOP took SPIN's place, and the ring with it";
    ASSERT_EQ(KeyRouting::Handle("Enter"), "BTN_Stop");
    h.Frame();
    EXPECT_EQ(focused(), "") << "a disabled STOP holds no ring";
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    EXPECT_EQ(KeyRouting::Target("Enter"), nullptr) << "Enter takes no win by itself";

    ASSERT_EQ(KeyRouting::Handle("C"), "BTN_Compare");
    ASSERT_TRUE(
        h.RunUntil([] { return Cs_VornCompare::Live() && Cs_VornCompare::Live()->PlayFlow_B == CompareFlow::Play; }));
    // The row runs BTN_Slt, BTN_Slt01, BTN_Slt02. With nothing focused the first arrow lands on
    // BTN_Slt whatever its direction; the next Left wraps to the far end, and two Rights come back
    // through BTN_Slt to BTN_Slt01.
    EXPECT_EQ(KeyRouting::Handle("Left"), "BTN_Slt") << "the first pick takes a fresh focus";
    EXPECT_EQ(KeyRouting::Handle("Left"), "BTN_Slt02") << "the row wraps round";
    EXPECT_EQ(KeyRouting::Handle("Right"), "BTN_Slt");
    EXPECT_EQ(KeyRouting::Handle("Right"), "BTN_Slt01");
    // Cleared so that the change to PB_Rolling found below can only come from this Enter.
    h.ClearLog();
    ASSERT_EQ(KeyRouting::Handle("Enter"), "BTN_Slt01");
    EXPECT_EQ(Cs_VornCompare::Live()->Slt_type, 2);
    EXPECT_TRUE(h.LogContains("PB_Play-->PB_Rolling")) << h.LogTail();
}

}  // namespace
}  // namespace table_test
