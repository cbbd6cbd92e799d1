// Slot table set-up at creation and before its first frame, and the table
// templates: every reference the code needs is wired, in both languages.
#include <algorithm>
#include <functional>

#include "TableFixture.h"
#include "content/Shortcuts.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/GameNames.h"
#include "table/Cs_CoinFly.h"
#include "table/Cs_RunLight.h"

namespace table_test {
namespace {

class TableSetupTest : public TableTest {};

// Runs a check in the frame's Update pass ahead of the table: after every
// Start, before the table's first dispatch.
struct BeforeTableUpdate : Component {
    // May be left empty, in which case Update does nothing but count.
    std::function<void()> check;
    int runs = 0;
    void Update() override {
        // Only the first Update runs the check, so later frames cannot overwrite what was
        // captured.
        if (runs++ == 0 && check) check();
    }
};

TEST_F(TableSetupTest, AbsentCounterIsStoredAsTheReloadValueAndShownAsAds2) {
    h.UseStore(std::make_shared<MemoryPreferenceStore>());
    // Made before the table is opened, so that its Update comes ahead of the table's in the same
    // frame.
    auto* probe = Engine::Instance().CreateObject("Probe")->AddComponent<BeforeTableUpdate>();
    std::string shownAtStart;
    // The starting values differ from the expected ones, so a probe that never ran fails the test
    // instead of passing it.
    int storedAtStart = -1;
    bool savedAtStart = false;
    TableFlow::Name stateAtStart = TableFlow::None;
    probe->check = [&] {
        shownAtStart = Label("Txt_AdsCnt");
        storedAtStart = h.store().GetInt("Ads_cnt", -1);
        // Looks in the saved copy as well as the live value: the reload value must have been
        // written out, not merely set.
        savedAtStart = h.store().Saved().count("Ads_cnt") == 1;
        stateAtStart = Cs_PlayTamsel::Play_Pa;
    };
    // With false the table is created but its first frame is not run, which is why the counter is
    // still absent on the next line and appears after h.Frame().
    Open(kTable, false);
    EXPECT_FALSE(h.store().HasKey("Ads_cnt"));
    h.Frame();
    EXPECT_EQ(shownAtStart, "再轉 2 次送金幣");
    EXPECT_EQ(storedAtStart, 2);
    EXPECT_TRUE(savedAtStart);
    EXPECT_EQ(stateAtStart, TableFlow::Init);
    // rfind with position 0 can match only at the start of the line, so a result of 0 means the
    // line begins with "Ads_cnt:". That line is logged when a stored counter is read, as the next
    // test shows.
    for (const auto& l : h.InfoLines()) EXPECT_NE(l.rfind("Ads_cnt:", 0), 0u) << "nothing was read: " << l;
    // The first PA_Init then counts down in the same frame.
    const std::vector<std::string> flow = {"-->PA_Init", "PA_Init-->PA_Play"};
    EXPECT_EQ(h.FlowLines(), flow);
    // The probe saw the reload value 2 before the first dispatch; PA_Init then took one off,
    // leaving 1 in the store and on the label.
    EXPECT_EQ(h.store().GetInt("Ads_cnt"), 1);
    EXPECT_EQ(Label("Txt_AdsCnt"), "再轉 1 次送金幣");
}

TEST_F(TableSetupTest, StoredCounterIsReadAndLogged) {
    // The log holds the value as read, 7, while the store and the label already show 6 because the
    // opening frame has counted down once.
    h.store().SetInt("Ads_cnt", 7);
    Open();
    EXPECT_TRUE(h.LogContains("Ads_cnt:7"));
    EXPECT_EQ(h.store().GetInt("Ads_cnt"), 6);
    EXPECT_EQ(Label("Txt_AdsCnt"), "再轉 6 次送金幣");
}

TEST_F(TableSetupTest, OpeningShowsGroupedCreditPlainBetZeroWinAndTheTip) {
    struct Case {
        const char* path;
        int lang;
        int64_t credit;
        const char* creditText;
        const char* tip;
    };
    // The credits cover both ends of the format: at least two digits, so 5 reads "05" and 0 reads
    // "00", and commas between thousands.
    const Case cases[] = {
        {kTable, 0, 5, "05", "下注或旋轉"},
        {kTableEn, 1, 1234567, "1,234,567", "SPIN or BET"},
        {kTableEn, 1, 0, "00", "SPIN or BET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Relaunch();
        // The globals are set between Relaunch and Open because the table takes its language and
        // credit from them as it opens.
        GsData::LanguageMode = c.lang;
        GsData::MyCoins = c.credit;
        Vorn_Data::TotalBet = 640;  // a new table starts from the smallest bet
        Open(c.path);
        EXPECT_EQ(Vorn_Data::MyCoins, c.credit);
        EXPECT_EQ(Label("Txt_Credit"), c.creditText);
        EXPECT_EQ(Vorn_Data::TotalBet, 80);
        EXPECT_EQ(Label("Txt_TotalBet"), "80");
        EXPECT_EQ(Label("Txt_WinScore"), "00");
        EXPECT_EQ(Label("Txt_GameTip"), c.tip);
        EXPECT_FALSE(Shown(table->BTN_Stop->gameObject()));
        EXPECT_TRUE(Shown(table->BTN_Spin->gameObject()));
        EXPECT_FALSE(Shown(table->BTN_Compare->gameObject()));
        EXPECT_FALSE(Shown(table->BTN_AddSCore->gameObject()));
        EXPECT_FALSE(Shown(table->Img_IsAuto->gameObject()));
        EXPECT_FALSE(Shown(table->WaitUI));
        EXPECT_FALSE(Shown(table->MsgTip));
        EXPECT_FALSE(table->IsAutoPlay);
        EXPECT_FALSE(table->IsPayTableUI);
        // The symbol textures are shared through Vorn_Data, so opening a table must put its own
        // list there.
        EXPECT_EQ(Vorn_Data::Roll_Tx, table->Roll_Tx);
        for (Cs_RollVorn* cell : table->Cs_Roll) {
            // At rest a cell has its box hidden, a symbol in image 1 and its strip at -72, the
            // position a spin starts from.
            EXPECT_FALSE(cell->Roll_Box->gameObject()->activeSelf());
            EXPECT_NE(cell->Roll_Img[1]->sprite, nullptr) << "a random symbol at rest";
            EXPECT_EQ(cell->Roll->gameObject()->localPosition.y, -72.0f);
        }
        EXPECT_EQ(h.FlowLines().back(), "PA_Init-->PA_Play");
    }
}

TEST_F(TableSetupTest, EveryTableOpeningStartsItsFlowAgainFromPaInit) {
    Open();
    // Forces a state far from the start without playing to it, so a flow that merely carried on
    // would be noticed.
    Cs_PlayTamsel::ChangePlayFlow(TableFlow::WaitCompare);
    Object::Destroy(root);
    // The destroyed table is gone only after a frame has run; the state is static and stays
    // behind.
    h.Frame();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare) << "the state outlives the table";
    h.ClearLog();
    Open();
    // The first line starts from the state left behind, where a fresh launch logs "-->PA_Init"
    // with nothing before the arrow.
    const std::vector<std::string> expected = {"PA_WaitCompare-->PA_Init", "PA_Init-->PA_Play"};
    EXPECT_EQ(h.FlowLines(), expected);
}

// Over every template of the table, what a wired-reference list cannot say:
// counts, fixed values and bound buttons (the references themselves are
// checked for every template in tests/screens/test_templates.cpp).
TEST_F(TableSetupTest, EveryTableTemplateHasItsCountsValuesAndButtons) {
    const char* paths[] = {kTable,
                           kTableEn,
                           paths::kBigWin02,
                           paths::kBigWin03,
                           paths::kCoinFlyB10,
                           paths::kCoinFlyB50,
                           paths::kCoinFlyBAll};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Templates::Has(path));
        GameObject* obj = h.Instantiate(path);
        ASSERT_NE(obj, nullptr);
        // The component on the root decides which checks apply: a table, a big win or a coin
        // flight. A template with none of these is reported as a failure in the last branch.
        if (auto* t = obj->GetComponent<Cs_PlayTamsel>()) {
            EXPECT_EQ(t->Roll_Tx.size(), 18u);
            ASSERT_EQ(t->Cs_Roll.size(), 9u);
            EXPECT_EQ(t->Ads_NeedCnt, 2);
            EXPECT_EQ(t->Ads_mode, 0);
            ASSERT_NE(t->Js_Tip, nullptr);
            // The tip script must sit on the very object that MsgTip points to, so that both
            // references mean the same message box.
            EXPECT_EQ(t->Js_Tip->gameObject(), t->MsgTip);
            ASSERT_NE(t->cs_freecoins, nullptr);
            // The offer's own mode is 1 while the table's is 0, so the two must not be wired with
            // the same value.
            EXPECT_EQ(t->cs_freecoins->Ads_mode, 1);
            auto* lights = obj->GetComponentInChildren<Cs_RunLight>();
            ASSERT_NE(lights, nullptr);
            EXPECT_EQ(lights->R_Light.size(), 24u);
            // Every button a player, a shortcut or a script presses by name is there and bound.
            for (const char* name :
                 {"BTN_Spin", "BTN_Stop", "BTN_Compare", "BTN_AddSCore", "MyBTN_SoundOff", "BTN_BetMax", "BTN_BetAdd",
                  "BTN_BetSub", "BTN_AutoPlay", "BTN_PayTable", "BTN_GameQuit", "BTN_FreeCoins", "Btn_GO", "Btn_OK",
                  "Btn_NO", "Btn_GetCoins", "Btn_Close"}) {
                GameObject* b = obj->Find(name);
                ASSERT_NE(b, nullptr) << name;
                ASSERT_NE(b->GetComponent<Button>(), nullptr) << name;
                // The cast asks whether onClick holds a function; a button that exists but was
                // never bound would fail here.
                EXPECT_TRUE(static_cast<bool>(b->GetComponent<Button>()->onClick)) << name;
            }
        } else if (obj->GetComponent<Cs_BigWin>()) {
            // Its one reference, the score, is all it has.
        } else if (auto* fly = obj->GetComponent<Cs_CoinFly>()) {
            EXPECT_GT(fly->Duration(), 0.0f);
        } else {
            ADD_FAILURE() << "no component of its kind on the root";
        }
        Object::Destroy(obj);
        // Lets the destroyed copy go before the next template is made, so at most one is alive at
        // a time.
        h.Frame();
    }
    // Checked once after the loop, so an error logged by any of the seven templates fails the
    // test.
    EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
}

// The pay table shows the prizes the payout really uses.
TEST_F(TableSetupTest, PayTableShowsTheRealPrizesInBothLanguages) {
    for (const char* path : {kTable, kTableEn}) {
        SCOPED_TRACE(path);
        Relaunch();
        Open(path);
        GameObject* pay = table->PayTableUI->gameObject();
        for (int mode = 0; mode < 10; ++mode) {
            GameObject* entry = pay->Find("Line_" + std::to_string(mode));
            ASSERT_NE(entry, nullptr);
            // The text is compared with the payout's own table, so changing a rate without the
            // page following it is caught.
            EXPECT_EQ(entry->Find("Rate")->GetComponent<Text>()->text,
                      "x " + std::to_string(Vorn_Data::Rate_LineData[static_cast<size_t>(mode)]));
        }
        for (int s = 0; s < 8; ++s) {
            GameObject* row = pay->Find("Count_" + std::to_string(s));
            ASSERT_NE(row, nullptr);
            std::vector<std::string> shown;
            // The seven cells of a row all share the name "Rate", so Find could not tell them
            // apart. They are gathered in child order, and that order is the column number used
            // below.
            for (const auto& child : row->children()) {
                if (child->name() == "Rate") shown.push_back(child->GetComponent<Text>()->text);
            }
            ASSERT_EQ(shown.size(), 7u);
            for (int c = 0; c < 7; ++c) {
                const int32_t rate = Vorn_Data::Rate_TypeData[static_cast<size_t>(s)][static_cast<size_t>(c)];
                // A combination that pays nothing must show "-" and not "0".
                EXPECT_EQ(shown[static_cast<size_t>(c)], rate == 0 ? "-" : std::to_string(rate)) << s << "," << c;
            }
        }
        // Every shortcut on the keys page, in the table's language.
        size_t keys = 0;
        for (const Shortcuts::Line& line : Shortcuts::Lines()) {
            GameObject* row = pay->Find("Key_" + line.keys);
            ASSERT_NE(row, nullptr) << line.keys;
            EXPECT_EQ(row->Find("Key")->GetComponent<Text>()->text, line.keys);
            EXPECT_EQ(row->Find("Does")->GetComponent<Text>()->text, path == kTable ? line.zh : line.en);
            // Keys that share a line are parted by slashes, so their number is the slashes plus
            // one: "1 / 2 / 3" has two and counts as 3.
            keys += static_cast<size_t>(std::count(line.keys.begin(), line.keys.end(), '/')) + 1;
        }
        // The sum over the lines must equal the number of shortcuts, so one left off the page or
        // listed twice shows up as a difference.
        EXPECT_EQ(keys, Shortcuts::Table().size()) << "each key on one line";
        EXPECT_NE(pay->Find("Key_1 / 2 / 3"), nullptr) << "keys that do the same share a line";
    }
}

}  // namespace
}  // namespace table_test
