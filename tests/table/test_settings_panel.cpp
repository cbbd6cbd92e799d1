// The settings panel: opened from the table by its button or O, closed by X
// or Escape; every control works by mouse, saves the settings at once, and
// the settings come back at the next launch.
#include <functional>

#include "TableFixture.h"
#include "platform/KeyRouting.h"
#include "screens/Cs_Settings.h"

namespace table_test {
namespace {

// Tests compare three views of one setting: Settings::Current() in memory, the committed store
// through Saved(), and the label on the panel. A change that reaches one of them but not the
// others makes a test fail.
class SettingsPanelTest : public TableTest {
protected:
    bool PanelOpen() const { return Shown(h.Find("SettingsUI")); }

    // What the last save committed under key, as text ("<absent>" if nothing).
    std::string Saved(const std::string& key) {
        // Reads only what has been committed, so a value set in the store but not yet saved shows
        // up here as the old value or as "<absent>".
        const auto& saved = h.store().Saved();
        auto it = saved.find(key);
        if (it == saved.end()) return "<absent>";
        // The store keeps a key as an int or as a string. Both come back as text, so a table row
        // can name its expected value the same way for either kind; an int 70 and a string "70"
        // both read "70".
        if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
        return std::get<std::string>(it->second);
    }
};

// One row of the control table: which button to press and how often, then what the store and the
// label must hold afterwards. Stored and shown text are separate because 5000 is shown as "5,000"
// and 0 as "OFF" or "Until stopped".
struct ControlCase {
    const char* button;  // pressed `presses` times from the defaults
    int presses;
    const char* key;  // the store key it changes
    const char* stored;
    const char* label;  // the value it shows
    const char* zh;
    const char* en;
};

// The defaults are music 60, effects 80 and the rest off or 0. Volumes move by 10 and hold at
// their ends: six presses up from 60 would make 120 but stop at 100. The auto-play count and the
// amounts wrap instead: four presses up bring the count to 100, the fifth back to 0.
const ControlCase kControls[] = {
    {"Btn_MusicUp", 1, "Vorn_MusicVolume", "70", "Txt_Music", "70", "70"},
    {"Btn_MusicUp", 6, "Vorn_MusicVolume", "100", "Txt_Music", "100", "100"},  // stops at 100
    {"Btn_MusicDown", 7, "Vorn_MusicVolume", "0", "Txt_Music", "0", "0"},      // stops at 0
    {"Btn_EffectsDown", 2, "Vorn_EffectsVolume", "60", "Txt_Effects", "60", "60"},
    {"Btn_EffectsUp", 1, "Vorn_EffectsVolume", "90", "Txt_Effects", "90", "90"},
    {"Btn_QuickSpin", 1, "Vorn_QuickSpin", "1", "Txt_QuickSpin", "開", "ON"},
    {"Btn_QuickSpin", 2, "Vorn_QuickSpin", "0", "Txt_QuickSpin", "關", "OFF"},
    {"Btn_ReducedMotion", 1, "Vorn_ReducedMotion", "1", "Txt_ReducedMotion", "開", "ON"},
    {"Btn_AutoCountUp", 1, "Vorn_AutoCount", "10", "Txt_AutoCount", "10", "10"},
    {"Btn_AutoCountUp", 4, "Vorn_AutoCount", "100", "Txt_AutoCount", "100", "100"},
    {"Btn_AutoCountUp", 5, "Vorn_AutoCount", "0", "Txt_AutoCount", "直到停止", "Until stopped"},  // wraps
    {"Btn_AutoCountDown", 1, "Vorn_AutoCount", "100", "Txt_AutoCount", "100", "100"},
    {"Btn_StopWinUp", 3, "Vorn_AutoStopWin", "5000", "Txt_StopWin", "5,000", "5,000"},
    {"Btn_StopWinDown", 1, "Vorn_AutoStopWin", "100000", "Txt_StopWin", "100,000", "100,000"},
    {"Btn_StopBigWin", 1, "Vorn_AutoStopBigWin", "1", "Txt_StopBigWin", "開", "ON"},
    {"Btn_StopCreditUp", 2, "Vorn_AutoStopCredit", "1000", "Txt_StopCredit", "1,000", "1,000"},
    {"Btn_StopCreditUp", 7, "Vorn_AutoStopCredit", "0", "Txt_StopCredit", "關", "OFF"},
    {"Btn_StopBonus", 1, "Vorn_AutoStopBonus", "1", "Txt_StopBonus", "開", "ON"},
};

TEST_F(SettingsPanelTest, EveryControlWorksByMouseAndSavesAtOnceInBothLanguages) {
    for (const bool english : {false, true}) {
        for (const ControlCase& c : kControls) {
            SCOPED_TRACE(std::string(english ? "English, " : "Chinese, ") + c.button + " x" +
                         std::to_string(c.presses));
            // Each row counts its presses from the defaults, so no row may inherit another's
            // settings. Without the relaunch, two presses of Btn_QuickSpin after the row with one
            // press would end at "1" instead of "0".
            Relaunch();
            GsData::LanguageMode = english ? 1 : 0;
            Open(english ? kTableEn : kTable);
            ASSERT_FALSE(PanelOpen());
            ASSERT_TRUE(h.Press("BTN_Settings"));
            ASSERT_TRUE(PanelOpen());
            for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(h.Press(c.button));
            // Checked while the panel is still open, which proves that the press itself saves and
            // not the closing of the panel.
            EXPECT_EQ(Saved(c.key), c.stored);
            EXPECT_EQ(Label(c.label), english ? c.en : c.zh);
            ASSERT_TRUE(h.Press("Btn_Close"));
            EXPECT_FALSE(PanelOpen());
        }
    }
}

// Walks the tree depth first and appends to out without clearing it, parent before children.
// Inactive objects are not filtered out, and obj must not be null. The pointers are borrowed from
// the scene and hold only as long as it does.
void CollectButtons(GameObject* obj, std::vector<Button*>& out) {
    if (Button* b = obj->GetComponent<Button>()) out.push_back(b);
    for (const auto& child : obj->children()) CollectButtons(child.get(), out);
}

// A pointer at the middle of each of the panel's buttons finds that button,
// so no control hides under another; a click there works as a press does.
TEST_F(SettingsPanelTest, EveryButtonOfThePanelIsTheOneUnderThePointerAtItsMiddle) {
    for (const char* path : {kTable, kTableEn}) {
        SCOPED_TRACE(path);
        Relaunch();
        Open(path);
        ASSERT_TRUE(h.Press("BTN_Settings"));
        std::vector<Button*> buttons;
        CollectButtons(h.Find("SettingsUI"), buttons);
        // Five pairs make 10, plus 4 switches and 1 close button is 15. The fixed count also keeps
        // the loop below from passing on an empty list; a new control on the panel needs this
        // number raised.
        EXPECT_EQ(buttons.size(), 15u) << "five pairs of arrows, four switches and the close button";
        for (Button* b : buttons) {
            const Vector3 p = b->gameObject()->position();
            EXPECT_EQ(UIInput::HitTest({p.x, p.y}), b) << b->gameObject()->name();
        }
        // Goes through the pointer path, down and up at the same point, instead of h.Press. One
        // click takes the count from its default 0 to 10.
        const Vector3 up = h.Find("Btn_AutoCountUp")->position();
        UIInput::PointerDown({up.x, up.y});
        UIInput::PointerUp({up.x, up.y});
        EXPECT_EQ(Settings::Current().autoPlay.count, 10);
        // Looked up below SettingsUI because other panels of the table have a Btn_Close too.
        const Vector3 close = h.Find("SettingsUI")->Find("Btn_Close")->position();
        UIInput::PointerDown({close.x, close.y});
        UIInput::PointerUp({close.x, close.y});
        EXPECT_FALSE(PanelOpen());
    }
}

TEST_F(SettingsPanelTest, PanelShowsTheDefaultsAndCoversTheTable) {
    Open(kTableEn);
    ASSERT_TRUE(h.Press("BTN_Settings"));
    EXPECT_EQ(Label("Txt_Music"), "60");
    EXPECT_EQ(Label("Txt_Effects"), "80");
    EXPECT_EQ(Label("Txt_AutoCount"), "Until stopped");
    EXPECT_EQ(Label("Txt_StopWin"), "OFF");
    EXPECT_EQ(Label("Txt_StopCredit"), "OFF");
    // Press returns false for a button that is covered. BTN_QuickSpin is the table's own switch;
    // the panel's differs only in case, Btn_QuickSpin, and stays usable.
    for (const char* covered : {"BTN_Spin", "BTN_AutoPlay", "BTN_Settings", "BTN_QuickSpin", "BTN_GameQuit"}) {
        EXPECT_FALSE(h.Press(covered)) << covered;
    }
    // Handle returns the name of the button the key pressed, or an empty string when the key
    // reached none.
    EXPECT_EQ(KeyRouting::Handle("Space"), "");
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
}

TEST_F(SettingsPanelTest, KeysOOpensEscapeClosesAndQSwitchesQuickSpinOnTheTableAndInThePanel) {
    Open();
    const GameObject* lamp = h.Find("Img_QuickSpin");
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(KeyRouting::Handle("Q"), "BTN_QuickSpin");
    EXPECT_TRUE(Settings::Current().quickSpin);
    EXPECT_EQ(Saved("Vorn_QuickSpin"), "1");
    EXPECT_TRUE(lamp->activeSelf()) << "the table's switch shows it is on";

    EXPECT_EQ(KeyRouting::Handle("O"), "BTN_Settings");
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(Label("Txt_QuickSpin"), "開");
    // The same key now goes to the panel's switch, but both switches turn the one setting: on from
    // the table, off from here. The lamp on the table follows even while the panel covers it.
    EXPECT_EQ(KeyRouting::Handle("Q"), "Btn_QuickSpin");
    EXPECT_FALSE(Settings::Current().quickSpin);
    EXPECT_EQ(Label("Txt_QuickSpin"), "關");
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(KeyRouting::Handle("Escape"), "Btn_Close");
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(KeyRouting::Handle("Space"), "BTN_Spin") << "the table takes its keys again";
}

// Settings chosen on the panel come back at the next launch from the store,
// and the next table plays by them.
TEST_F(SettingsPanelTest, SettingsSurviveARelaunch) {
    Open();
    ASSERT_TRUE(h.Press("BTN_Settings"));
    // From the defaults this gives music 60 to 50, effects 80 to 90, count 0 to 10 to 25, and both
    // stop amounts 0 to 500. The panel is never closed before the relaunch, so only what each
    // press saved can come back.
    for (const char* b : {"Btn_MusicDown", "Btn_EffectsUp", "Btn_QuickSpin", "Btn_ReducedMotion", "Btn_AutoCountUp",
                          "Btn_AutoCountUp", "Btn_StopWinUp", "Btn_StopBigWin", "Btn_StopCreditUp", "Btn_StopBonus"}) {
        ASSERT_TRUE(h.Press(b)) << b;
    }
    // A new process: fresh holders and scene, the committed store only.
    auto next = std::make_shared<MemoryPreferenceStore>();
    // Each value keeps its kind, int or string, so that loading meets the same types as in the
    // first store.
    for (const auto& [key, value] : h.store().Saved()) {
        if (const int* i = std::get_if<int>(&value)) {
            next->SetInt(key, *i);
        } else {
            next->SetString(key, std::get<std::string>(value));
        }
    }
    next->Save();
    // The order matters: the old holders and scene go first, then the copied store is put in
    // place, and only then does Load read it. What Current() returns afterwards can come only from
    // the store.
    ResetHolders();
    Engine::Instance().Reset();
    h.UseStore(next);
    Settings::Load();
    const Settings& s = Settings::Current();
    EXPECT_EQ(s.musicVolume, 50);
    EXPECT_EQ(s.effectsVolume, 90);
    EXPECT_TRUE(s.quickSpin);
    EXPECT_TRUE(s.reducedMotion);
    EXPECT_EQ(s.autoPlay.count, 25);
    EXPECT_EQ(s.autoPlay.stopOnWinAtLeast, 500);
    EXPECT_TRUE(s.autoPlay.stopOnBigWin);
    EXPECT_EQ(s.autoPlay.stopBelowCredit, 500);
    EXPECT_TRUE(s.autoPlay.stopOnBonus);

    Open(kTableEn);
    EXPECT_TRUE(h.Find("Img_QuickSpin")->activeSelf());
    ASSERT_TRUE(h.Press("BTN_Settings"));
    EXPECT_EQ(Label("Txt_Music"), "50");
    EXPECT_EQ(Label("Txt_AutoCount"), "25");
    EXPECT_EQ(Label("Txt_StopBonus"), "ON");
    ASSERT_TRUE(h.Press("Btn_Close"));
    ASSERT_TRUE(Spin(kLosing));
    int steps = 0;
    // The limit of 400 steps ends the loop if the reels never finish; the exact count below then
    // fails instead of the test hanging.
    while (table->CkeckRoll_OK() != 9 && steps < 400) {
        h.FixedSteps(1);
        ++steps;
    }
    EXPECT_EQ(steps, 77) << "quick spin is on after the relaunch";
}

}  // namespace
}  // namespace table_test

namespace table_test {
namespace {

// An amount the store holds between two choices (set by an older version or
// by hand) moves to the neighbouring choice on the side pressed.
TEST(SettingsChoices, ArrowsStepToTheNeighbourOnTheirSideAndWrapRound) {
    struct Case {
        int64_t now;
        int32_t dir;
        int64_t next;
    };
    // 750 lies between the choices 500 and 1000, so up gives 1000 and down 500. 250000 lies above
    // the last choice: down gives 100000, while up finds nothing higher and wraps to 0.
    const Case cases[] = {
        {0, +1, 500},    {500, -1, 0},    {750, +1, 1000}, {750, -1, 500},
        {100000, +1, 0}, {0, -1, 100000}, {250000, +1, 0}, {250000, -1, 100000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cs_Settings::StepThrough(Cs_Settings::kWinSteps, c.now, c.dir), c.next)
            << c.now << (c.dir > 0 ? " up" : " down");
    }
}

}  // namespace
}  // namespace table_test
