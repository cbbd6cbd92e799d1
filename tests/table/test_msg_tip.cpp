// Message box: the three modes, buttons shown by their labels, the cleared
// second text, and the flow changes of GO and OK.
#include "TableFixture.h"
#include "platform/KeyRouting.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

// Tests the message box first on its own, without Open(), then inside a running table answered by
// Escape. SetText fills the texts, shows the buttons whose labels are not empty and stores the
// mode; a later press reads that mode to decide whether the flow changes. The flow state is
// static, so it is put into a known state before the presses that are checked against it.
class MsgTipTest : public TableTest {
protected:
    Cs_MsgTip* tip = nullptr;
    void SetUp() override {
        TableTest::SetUp();
        tip = BuildMsgTip(nullptr);
        Build::AsScreen(*tip->gameObject());
        Cs_PlayTamsel::Play_Pa = TableFlow::Ads_cnt;
    }
    void Show(const std::string& text, const std::string& no, const std::string& go, const std::string& ok,
              const std::string& mode) {
        // Activation is a separate step because SetText leaves a hidden box hidden, and a button
        // press in the previous case has closed it.
        tip->gameObject()->SetActive(true);
        tip->SetText(text, no, go, ok, mode);
    }
    bool Visible(GameObject* o) const { return o->activeInHierarchy(); }
};

TEST_F(MsgTipTest, EachModeMovesTheFlowOnlyThroughItsOwnButton) {
    struct Case {
        const char* mode;
        const char* button;
        TableFlow::Name flowAfter;  // Ads_cnt: unchanged
    };
    // Equal to the state set before each press, so a row using it fails on any flow change.
    constexpr TableFlow::Name kSame = TableFlow::Ads_cnt;
    const Case cases[] = {
        {"GoLobby", "Btn_GO", TableFlow::GoLobby},
        {"GoLobby", "Btn_OK", kSame},
        {"GoLobby", "Btn_NO", kSame},
        {"ShowAD", "Btn_OK", TableFlow::Ads_cnt01},
        {"ShowAD", "Btn_GO", kSame},
        {"ShowAD", "Btn_NO", kSame},
        {"Nothing", "Btn_GO", kSame},
        {"Nothing", "Btn_OK", kSame},
        {"Nothing", "Btn_NO", kSame},
        {"other", "Btn_GO", kSame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " / " + c.button);
        Cs_PlayTamsel::Play_Pa = TableFlow::Ads_cnt;
        // All three labels are filled, so each button can be pressed in each mode, including the
        // modes where it merely closes the box.
        Show("text", "no", "go", "ok", c.mode);
        ASSERT_TRUE(h.Press(c.button));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, c.flowAfter);
        EXPECT_FALSE(Visible(tip->gameObject())) << "every button closes the box";
    }
    EXPECT_TRUE(h.LogContains("PA_Ads_cnt-->Pa_Ads_cnt01"));
    EXPECT_TRUE(h.LogContains("PA_Ads_cnt-->PA_GoLobby"));
}

TEST_F(MsgTipTest, ShowAdModeShowsOnlyTheOkButtonLabelledGo) {
    Show("Spin 2 Complete!\n\n+ 5000", "", "", "GO", "ShowAD");
    EXPECT_EQ(tip->Tx_Note->text, "Spin 2 Complete!\n\n+ 5000");
    EXPECT_TRUE(Visible(tip->Btn_OK));
    EXPECT_FALSE(Visible(tip->Btn_GO));
    EXPECT_FALSE(Visible(tip->Btn_NO));
    EXPECT_EQ(tip->Tx_OK->text, "GO");
    ASSERT_TRUE(h.Press("Btn_OK"));
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt01);
}

TEST_F(MsgTipTest, FewerButtonsThanBeforeHidesTheRestAndTheSecondTextIsCleared) {
    Show("question", "No", "Yes", "", "GoLobby");
    // Written straight into the field because SetText has no argument for this text; the next
    // SetText has to empty it.
    tip->Tx_NoteLeft->text = "left over";
    EXPECT_TRUE(Visible(tip->Btn_NO));
    EXPECT_TRUE(Visible(tip->Btn_GO));
    EXPECT_FALSE(Visible(tip->Btn_OK));
    Show("+ 5000 ", "", "", "ok", "Nothing");
    EXPECT_FALSE(Visible(tip->Btn_NO));
    EXPECT_FALSE(Visible(tip->Btn_GO));
    EXPECT_TRUE(Visible(tip->Btn_OK));
    EXPECT_EQ(tip->Tx_NO->text, "No") << "a hidden button keeps its old label";
    EXPECT_EQ(tip->Tx_GO->text, "Yes");
    EXPECT_EQ(tip->Tx_NoteLeft->text, "");
    EXPECT_EQ(tip->Go_Mode, "Nothing");
    EXPECT_FALSE(h.Press("Btn_GO")) << "hidden buttons cannot be pressed";
}

TEST_F(MsgTipTest, SetTextDoesNotShowTheBoxAndTheShownBoxCoversWhatLiesBeneath) {
    int pressed = 0;
    Button* under = Build::MakeButton(nullptr, "Under", "generic", {320, 480}, {100, 60}, [&] { ++pressed; });
    Cs_MsgTip* top = BuildMsgTip(nullptr, "MsgTip2");  // built later, drawn on top
    Build::AsScreen(*top->gameObject());
    top->SetText("quiet", "", "", "OK", "Nothing");
    EXPECT_FALSE(Visible(top->gameObject())) << "SetText leaves showing to the caller";
    // The box is built but inactive, so it must not block the button under it yet. This is the one
    // press counted further down.
    EXPECT_TRUE(UIInput::Press(under));
    top->gameObject()->SetActive(true);
    EXPECT_FALSE(UIInput::Press(under)) << "the shown box swallows presses beneath it";
    // Still 1 after the second attempt: the blocked press did not run the callback either.
    EXPECT_EQ(pressed, 1);
    // Called directly, without a press; closing the box makes the button beneath reachable again.
    top->MyBTN_OK();
    EXPECT_TRUE(UIInput::Press(under));
}

// Escape on the table's own box answers it as its dismissing button would:
// NO where there is one, otherwise the only button, OK.
class EscapeOnTableBox : public TableTest {};

TEST_F(EscapeOnTableBox, EscapeClosesTheBoxWhateverButtonsItHas) {
    struct Case {
        const char* name;
        const char* no;
        const char* go;
        const char* ok;
        const char* mode;
        const char* pressed;
        TableFlow::Name flowAfter;
    };
    const Case cases[] = {
        {"reward note, OK only", "", "", "ok", "Nothing", "Btn_OK", TableFlow::Play},
        {"counter note, OK only", "", "", "GO", "ShowAD", "Btn_OK", TableFlow::Ads_cnt01},
        {"quit question", "No", "Yes", "", "GoLobby", "Btn_NO", TableFlow::Play},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Open();
        ASSERT_TRUE(RunTo(TableFlow::Play));
        table->MsgTip->SetActive(true);
        table->Js_Tip->SetText("note", c.no, c.go, c.ok, c.mode);
        // Handle returns the name of the button it pressed. For the quit question that has to be
        // Btn_NO, which leaves the flow in Play, whereas Btn_GO would start the way to the lobby.
        EXPECT_EQ(KeyRouting::Handle("Escape"), c.pressed);
        EXPECT_FALSE(Shown(table->MsgTip));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, c.flowAfter);
    }
}

}  // namespace
}  // namespace table_test
