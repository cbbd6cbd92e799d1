// Scenario scripts: what parses (and into what), the errors for bad lines
// with their line numbers, and a runner stepping a small scene: presses only
// reach what a player could press, timing by run time, frames and "after",
// wait-for, expect, screenshots and quit.
#include <gtest/gtest.h>

#include <fstream>

#include "backend/Scenario.h"
#include "content/Build.h"
#include "platform/Device.h"
#include "platform/UI.h"
#include "support/Harness.h"

namespace {

// One script line and the single step it must turn into. The describe text is what Describe()
// returns, so comparing it also checks the parsed arguments without reading each field of the
// step.
struct GoodCase {
    const char* line;
    ScenarioTrigger trigger;
    ScenarioAction action;
    const char* describe;
};

TEST(ScenarioParse, GoodLinesParseIntoTheirSteps) {
    // Where a line leaves out its time-out, the expected text shows the default: 30 for wait-for
    // and 120 for press-until. The written 20 and 60 come back unchanged. The indented quit line
    // shows that leading blanks and a trailing comment are dropped.
    const GoodCase cases[] = {
        {"at 2.5 press BTN_Spin", ScenarioTrigger::At, ScenarioAction::Press, "press BTN_Spin"},
        {"frame 300 screenshot out/table.png", ScenarioTrigger::Frame, ScenarioAction::Screenshot,
         "screenshot out/table.png"},
        {"after 1 key Space", ScenarioTrigger::After, ScenarioAction::Key, "key Space"},
        {"at 4 ads-b interstitial.fill=never", ScenarioTrigger::At, ScenarioAction::AdsB,
         "ads-b interstitial.fill=never"},
        {"at 4 ads-a rewarded.fill=never,latency=0.5", ScenarioTrigger::At, ScenarioAction::AdsA,
         "ads-a rewarded.fill=never,latency=0.5"},
        {"  at 60 quit   # done", ScenarioTrigger::At, ScenarioAction::Quit, "quit"},
        {"at 0 click 320 480", ScenarioTrigger::At, ScenarioAction::Click, "click 320 480"},
        {"at 1 wait-for BTN_Compare 20", ScenarioTrigger::At, ScenarioAction::WaitFor, "wait-for BTN_Compare 20"},
        {"at 1 wait-for BTN_Compare", ScenarioTrigger::At, ScenarioAction::WaitFor, "wait-for BTN_Compare 30"},
        {"frame 0 expect Txt_Credit", ScenarioTrigger::Frame, ScenarioAction::Expect, "expect Txt_Credit"},
        {"at 9 ad-close", ScenarioTrigger::At, ScenarioAction::AdClose, "ad-close"},
        {"at 1 press BTN_Spin|Btn_Close", ScenarioTrigger::At, ScenarioAction::Press, "press BTN_Spin|Btn_Close"},
        {"at 1 press-until BTN_Spin BTN_Compare", ScenarioTrigger::At, ScenarioAction::PressUntil,
         "press-until BTN_Spin BTN_Compare 120"},
        {"at 1 press-until BTN_Spin|Btn_Close BTN_Compare 60", ScenarioTrigger::At, ScenarioAction::PressUntil,
         "press-until BTN_Spin|Btn_Close BTN_Compare 60"},
        {"at 9 ad-skip", ScenarioTrigger::At, ScenarioAction::AdSkip, "ad-skip"},
    };
    for (const GoodCase& c : cases) {
        Scenario s;
        std::string error;
        ASSERT_TRUE(Scenario::Parse(c.line, "t", s, &error)) << c.line << ": " << error;
        // Fatal on purpose: the checks below index steps()[0], which needs at least one step.
        ASSERT_EQ(s.steps().size(), 1u) << c.line;
        EXPECT_EQ(s.steps()[0].trigger, c.trigger) << c.line;
        EXPECT_EQ(s.steps()[0].action, c.action) << c.line;
        EXPECT_EQ(s.steps()[0].Describe(), c.describe) << c.line;
    }
}

// Skipped lines still count. The script has a comment, an empty line, a blank line, a step, a
// commented-out step and a step, so the two real steps carry line numbers 4 and 6. The first step
// also ends in a carriage return, which must not upset the parse.
TEST(ScenarioParse, CommentsAndBlankLinesKeepLineNumbers) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(
        Scenario::Parse("# a run\n\n  \nat 1 press A # first\r\n#at 2 press B\nframe 5 press C\n", "t", s, &error))
        << error;
    ASSERT_EQ(s.steps().size(), 2u);
    EXPECT_EQ(s.steps()[0].line, 4);
    EXPECT_EQ(s.steps()[0].seconds, 1.0);
    EXPECT_EQ(s.steps()[1].line, 6);
    EXPECT_EQ(s.steps()[1].frame, 5);
}

// A faulty script and the exact error it must give. Because the full text is compared, adding an
// action or a key to the parser's "known" lists means updating the expected messages here.
struct BadCase {
    const char* text;
    const char* expected;  // the whole message, line number included
};

TEST(ScenarioParse, BadLinesAreRejectedWithTheirLineNumberAndWhy) {
    // Edge values worth keeping: "nan" reads as a number in C's conversions and slips past a plain
    // "below 0" test, so it has its own case. Zero is a valid time for "at" but not a valid
    // time-out. X 700 is past the 640 wide screen.
    const BadCase cases[] = {
        {"at 1 prss BTN_Spin",
         "s.txt:1: unknown action 'prss' (known: press, key, click, wait-for, "
         "press-until, key-until, expect, screenshot, ads-a, ads-b, ad-close, ad-skip, quit)"},
        {"# fine\nwhen 1 press A",
         "s.txt:2: a step starts with 'at SECONDS', 'after SECONDS' or 'frame N', not 'when'"},
        {"at soon press A", "s.txt:1: 'soon' is not a time in seconds (a number, 0 or more)"},
        {"at -1 press A", "s.txt:1: '-1' is not a time in seconds (a number, 0 or more)"},
        {"at nan press A", "s.txt:1: 'nan' is not a time in seconds (a number, 0 or more)"},
        {"frame 2.5 press A", "s.txt:1: '2.5' is not a frame number (a whole number, 0 or more)"},
        {"at 1", "s.txt:1: missing action after 'at 1'"},
        {"at", "s.txt:1: 'at' needs a time in seconds"},
        {"at 1 press", "s.txt:1: usage: press BUTTON"},
        {"at 1 press A B", "s.txt:1: usage: press BUTTON"},
        {"at 1 key F5",
         "s.txt:1: unknown key 'F5' (known: Space, Up, Down, M, A, P, S, R, O, Q, H, Enter, Escape, C, 1, 2, 3, "
         "Left, Right, Tab, Shift+Tab)"},
        {"at 1 key-until Space", "s.txt:1: usage: key-until KEY TARGET [SECONDS]"},
        {"at 1 key-until F5 BTN_Compare",
         "s.txt:1: unknown key 'F5' (known: Space, Up, Down, M, A, P, S, R, O, Q, H, Enter, "
         "Escape, C, 1, 2, 3, Left, Right, Tab, Shift+Tab)"},
        {"at 1 click 10", "s.txt:1: usage: click X Y"},
        {"at 1 click 700 10", "s.txt:1: click point 700 10 lies outside the 640 x 960 screen"},
        {"at 1 wait-for A 0", "s.txt:1: '0' is not a time-out in seconds (a number above 0)"},
        {"at 1 quit now", "s.txt:1: 'quit' takes no arguments"},
        {"at 1 screenshot", "s.txt:1: usage: screenshot FILE"},
        {"at 1 press-until BTN_Spin", "s.txt:1: usage: press-until BUTTON TARGET [SECONDS]"},
        {"at 1 press-until A B -3", "s.txt:1: '-3' is not a time-out in seconds (a number above 0)"},
    };
    for (const BadCase& c : cases) {
        Scenario s;
        std::string error;
        EXPECT_FALSE(Scenario::Parse(c.text, "s.txt", s, &error)) << c.text;
        EXPECT_EQ(error, c.expected) << c.text;
    }
}

// Ad settings are judged at parse time, so a typo shows up before the run starts and not seconds
// into it.
TEST(ScenarioParse, AdSettingsAreCheckedWhenTheScriptIsRead) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario::Parse("at 1 press A\nat 2 ads-a bogus.fill=never", "s.txt", s, &error));
    EXPECT_EQ(error.rfind("s.txt:2: ads-a: ", 0), 0u) << error;
    EXPECT_TRUE(s.steps().empty()) << "a failed parse must leave the scenario unchanged";
}

// No line was read, so this message has the path but no line number.
TEST(ScenarioParse, LoadReportsAnUnreadableFile) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario::Load("/nonexistent/dir/run.txt", s, &error));
    EXPECT_EQ(error, "/nonexistent/dir/run.txt: cannot be read");
}

// A small scene: two buttons counting their clicks, one of them behind a
// blocker that can be switched on.
class ScenarioRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is centred on the 640 x 960 screen, so BTN_A at -100 sits around (220, 480) and
        // BTN_B at 100 around (420, 480). The click test uses these points.
        root_ = Build::Object(nullptr, "Screen", {320, 480}, {640, 960});
        a_ = Build::MakeButton(root_, "BTN_A", "generic", {-100, 0}, {100, 60}, [this] { ++clicksA_; });
        b_ = Build::MakeButton(root_, "BTN_B", "generic", {100, 0}, {100, 60}, [this] { ++clicksB_; });
        // Created after both buttons, so once active it covers them; tests that need covered
        // buttons switch it on.
        blocker_ = Build::MakeBlocker(root_, "Blocker")->gameObject();
        blocker_->SetActive(false);
    }

    // Parses the text and gives the runner its own copy of the steps. The check is a non-fatal
    // EXPECT because gtest's ASSERT macros only work in functions returning void.
    ScenarioRunner Runner(const std::string& text, ScenarioRunner::Hooks hooks = {}) {
        Scenario s;
        std::string error;
        EXPECT_TRUE(Scenario::Parse(text, "t", s, &error)) << error;
        return ScenarioRunner(std::move(s), std::move(hooks));
    }

    // Steps the runner like a front end: Step, then a frame of 1/60 s.
    void Run(ScenarioRunner& r, int frames) {
        for (int f = 0; f < frames; ++f) {
            // Step sees the time and number of the frame about to run, so the first call gets time
            // 0 and frame 0. Both counters live in the fixture: a second Run call carries on where
            // the last one stopped.
            r.Step(time_, frame_);
            h_.Frame(1.0f / 60);
            time_ += 1.0 / 60;
            ++frame_;
        }
    }

    Harness h_;
    GameObject* root_ = nullptr;
    Button* a_ = nullptr;
    Button* b_ = nullptr;
    GameObject* blocker_ = nullptr;
    int clicksA_ = 0, clicksB_ = 0;
    double time_ = 0;
    int64_t frame_ = 0;
};

// The last step is due 0.25 s after the one before it, which ran in frame 60 (1.0 s), so it falls
// due at 1.25 s, or frame 75.
TEST_F(ScenarioRunTest, StepsRunInOrderAtTheirTimesAndFrames) {
    ScenarioRunner r = Runner("at 0.5 press BTN_A\nframe 60 press BTN_B\nafter 0.25 press BTN_A\n");
    // Frames 0 to 28, the last at 28/60 = 0.467 s. The next two frames bring the run to 0.5 s.
    Run(r, 29);
    EXPECT_EQ(clicksA_, 0) << "pressed before 0.5 s";
    Run(r, 2);
    EXPECT_EQ(clicksA_, 1);
    Run(r, 29);  // stepped with frames 0 to 59
    EXPECT_EQ(clicksB_, 0);
    Run(r, 1);  // frame 60
    EXPECT_EQ(clicksB_, 1);
    // Frames 61 to 74, ending at 74/60 = 1.233 s, just short of 1.25 s.
    Run(r, 14);
    EXPECT_EQ(clicksA_, 1) << "'after 0.25' ran early";
    Run(r, 2);
    EXPECT_EQ(clicksA_, 2);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Failures(), 0) << h_.LogTail();
}

// A step that fails is logged and counted but does not stop the script: all three steps fail
// within one frame.
TEST_F(ScenarioRunTest, PressesOnlyReachWhatAPlayerCouldPress) {
    ScenarioRunner r = Runner("at 0 press BTN_A\nat 0 press BTN_Missing\nat 0 press BTN_B\n");
    blocker_->SetActive(true);
    // BTN_B is now both covered and not interactable. The message expected below names only the
    // second, so that reason takes precedence.
    b_->interactable = false;
    Run(r, 1);
    EXPECT_EQ(clicksA_, 0);
    EXPECT_EQ(clicksB_, 0);
    EXPECT_EQ(r.Failures(), 3);
    EXPECT_TRUE(h_.LogContains("scenario: line 1: press BTN_A: BTN_A is covered")) << h_.LogTail();
    EXPECT_TRUE(h_.LogContains("scenario: line 2: press BTN_Missing: no active button named BTN_Missing"));
    EXPECT_TRUE(h_.LogContains("scenario: line 3: press BTN_B: BTN_B is not interactable"));
}

TEST_F(ScenarioRunTest, KeysGoThroughTheShortcutTable) {
    // Enter tries Btn_OK then Btn_GO: rename the buttons to match.
    a_->gameObject()->SetName("Btn_GO");
    ScenarioRunner r = Runner("at 0 key Enter\nat 0 key Up\n");
    Run(r, 1);
    EXPECT_EQ(clicksA_, 1);
    EXPECT_EQ(r.Failures(), 1) << "no BTN_BetAdd here, so Up must fail";
    EXPECT_TRUE(h_.LogContains("scenario: line 2: key Up: no button took the key")) << h_.LogTail();
}

TEST_F(ScenarioRunTest, WaitForHoldsLaterStepsUntilTheButtonIsPressable) {
    blocker_->SetActive(true);
    ScenarioRunner r = Runner("at 0 wait-for BTN_A 5\nafter 0.5 press BTN_A\n");
    Run(r, 60);
    EXPECT_EQ(clicksA_, 0);
    EXPECT_FALSE(r.Finished());
    blocker_->SetActive(false);
    Run(r, 1);  // the wait ends here
    Run(r, 29);
    EXPECT_EQ(clicksA_, 0) << "'after' counts from the end of the wait";
    Run(r, 2);
    EXPECT_EQ(clicksA_, 1);
    EXPECT_EQ(r.Failures(), 0) << h_.LogTail();
}

// The time-out falls at 1 s, frame 60. Fifty-nine frames stop at frame 58; the next three pass it.
// The script then goes on to the press, which fails for its own reason.
TEST_F(ScenarioRunTest, WaitForGivesUpAfterItsTimeOut) {
    blocker_->SetActive(true);
    ScenarioRunner r = Runner("at 0 wait-for BTN_A 1\nat 0 press BTN_B\n");
    Run(r, 59);
    EXPECT_FALSE(r.Finished());
    Run(r, 3);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Failures(), 2) << "the time-out, then BTN_B still covered";
    EXPECT_TRUE(h_.LogContains("scenario: line 1: wait-for BTN_A 1: still not pressable after 1 s (BTN_A is covered)"))
        << h_.LogTail();
}

TEST_F(ScenarioRunTest, ExpectScreenshotAndQuitUseTheirHooks) {
    std::vector<std::string> shots;
    bool quit = false;
    ScenarioRunner::Hooks hooks;
    // Returning false tells the runner the picture was not saved, which it must count as a failure
    // of that step.
    hooks.screenshot = [&](const std::string& path) {
        shots.push_back(path);
        return path != "bad.png";
    };
    hooks.quit = [&] { quit = true; };
    ScenarioRunner r = Runner(
        "frame 1 expect BTN_A\nframe 1 expect Blocker\nframe 2 screenshot a.png\nframe 2 screenshot bad.png\nframe 3 "
        "quit\n",
        hooks);
    Run(r, 4);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "bad.png"}));
    EXPECT_TRUE(quit);
    EXPECT_EQ(r.Failures(), 2) << h_.LogTail();
    EXPECT_TRUE(h_.LogContains("scenario: line 2: expect Blocker: no active object named Blocker"));
    EXPECT_TRUE(h_.LogContains("scenario: line 4: screenshot bad.png: could not save bad.png"));
}

TEST_F(ScenarioRunTest, PressTakesTheFirstPressableAlternative) {
    blocker_->SetActive(true);
    ScenarioRunner r = Runner("at 0 press BTN_A|BTN_B\n");
    Run(r, 1);
    // One failure for the whole step, though the message gives the reason for each alternative in
    // the order written.
    EXPECT_EQ(r.Failures(), 1);
    EXPECT_TRUE(h_.LogContains("scenario: line 1: press BTN_A|BTN_B: BTN_A is covered; BTN_B is covered"))
        << h_.LogTail();
    blocker_->SetActive(false);
    a_->interactable = false;
    // The run is already one frame old, so "at 0" lies in the past and the step runs in this
    // runner's first frame.
    ScenarioRunner again = Runner("at 0 press BTN_A|BTN_B\n");
    Run(again, 1);
    EXPECT_EQ(clicksA_, 0);
    EXPECT_EQ(clicksB_, 1);
    EXPECT_EQ(again.Failures(), 0);
}

TEST_F(ScenarioRunTest, PressUntilKeepsPressingUntilTheTargetIsPressable) {
    // BTN_A "spins"; on its third click BTN_B (the target) becomes reachable.
    blocker_->SetActive(true);
    a_->gameObject()->SetParent(nullptr, true);  // above the blocker
    // Replaces the handler from SetUp, so it has to count the click itself.
    a_->onClick = [this] {
        if (++clicksA_ == 3) blocker_->SetActive(false);
    };
    ScenarioRunner r = Runner("at 0 press-until BTN_A BTN_B 10\nafter 0 press BTN_B\n");
    // Three presses, noticing the target and the press on BTN_B must all fit in ten frames.
    Run(r, 10);
    EXPECT_EQ(clicksA_, 3) << "pressed on after the target became pressable";
    EXPECT_EQ(clicksB_, 1);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Failures(), 0) << h_.LogTail();
}

// A target without a Button only has to become active. The second click shows the banner, and a
// third click would mean the runner missed it.
TEST_F(ScenarioRunTest, PressUntilCanWaitForAnObjectThatIsNoButton) {
    GameObject* banner = Build::Object(root_, "BigWin02", {0, 0}, {100, 100});
    banner->SetActive(false);
    a_->onClick = [this, banner] {
        if (++clicksA_ == 2) banner->SetActive(true);
    };
    ScenarioRunner r = Runner("at 0 press-until BTN_A BigWin02 5\n");
    Run(r, 10);
    EXPECT_EQ(clicksA_, 2);
    EXPECT_EQ(r.Failures(), 0) << h_.LogTail();
}

// BTN_A is covered too, so no press gets through and the message says 0 presses. Those blocked
// tries are not failures of their own: only the time-out counts. Forty frames are 0.67 s, past the
// 0.5 s limit.
TEST_F(ScenarioRunTest, PressUntilGivesUpAfterItsTimeOut) {
    blocker_->SetActive(true);
    ScenarioRunner r = Runner("at 0 press-until BTN_A BTN_B 0.5\n");
    Run(r, 40);
    EXPECT_TRUE(r.Finished());
    EXPECT_EQ(r.Failures(), 1);
    EXPECT_TRUE(h_.LogContains(
        "scenario: line 1: press-until BTN_A BTN_B 0.5: BTN_B still not pressable after 0.5 s and 0 press(es) "
        "(BTN_B is covered)"))
        << h_.LogTail();
}

// The first two points are the button centres. The third lies on neither button and must leave
// both counts at 1; whether it counts as a failure is not checked here.
TEST_F(ScenarioRunTest, ClickPressesWhatIsUnderThePoint) {
    ScenarioRunner r = Runner("at 0 click 220 480\nat 0 click 420 480\nat 0 click 320 100\n");
    Run(r, 1);
    EXPECT_EQ(clicksA_, 1);
    EXPECT_EQ(clicksB_, 1);
}

// The runner gets empty hooks here, so the request must show up in Device, where the main loop's
// side can read it.
TEST_F(ScenarioRunTest, QuitWithoutAHookAsksTheDeviceToQuit) {
    ScenarioRunner r = Runner("at 0 quit\n");
    Run(r, 1);
    EXPECT_TRUE(Device::QuitRequested());
}

}  // namespace
