// Scenario scripts: a few lines that play the game the way a person would
// (press a button, use a shortcut, set an ad network's behaviour, take a
// screenshot), for tests, reviews and the README's pictures.
//
// One step per line, run strictly in file order; blank lines and anything
// after a '#' that starts a word are ignored:
//
//   at 2.5 press BTN_Spin          # once 2.5 s of run time have passed
//   frame 300 screenshot out/a.png # once 300 frames have run
//   after 1 press BTN_Stop         # 1 s after the previous step ran
//
// Run time is the sum of the frame times the front end has fed the engine,
// paused time included (a full-screen ad stops game time, not run time).
// A step whose moment has come runs as soon as every step before it has run.
//
// Actions:
//   press NAME          click the button NAME as a player: only when it is
//                       active, interactable and not covered (counts as a
//                       failure otherwise); NAME may list alternatives,
//                       A|B, and the first one that can be pressed is
//                       pressed
//   key KEY             a keyboard shortcut (Space, Up, Down, M, A, P, S, R,
//                       O, Q, H, Enter, Escape, C, 1, 2, 3, Left, Right, Tab,
//                       Shift+Tab); a failure when nothing takes it
//   click X Y           pointer down and up at logical X Y (origin bottom-left)
//   wait-for NAME [S]   hold the following steps until button NAME (or one
//                       of A|B) could be pressed, at most S seconds (default
//                       30; a failure then)
//   press-until NAME TARGET [S]
//                       keep pressing NAME (or the first pressable of A|B)
//                       whenever possible until button TARGET could be
//                       pressed (or, for a name no button has, until an
//                       object TARGET is on screen), at most S seconds
//                       (default 120): "spin until a win offers the compare
//                       game", "until a BigWin02 banner shows"
//   key-until KEY TARGET [S]
//                       the same with a keyboard shortcut: keep pressing
//                       KEY whenever it takes until TARGET is reached
//                       ("Space until a win offers the compare game")
//   expect NAME         a failure unless an active object NAME is on screen
//   screenshot FILE     save what is on screen as a PNG
//   ads-a SETTINGS      change simulated network A (same text as --ads-a=)
//   ads-b SETTINGS      change simulated network B (same text as --ads-b=)
//   ad-close, ad-skip   press the full-screen ad's close or skip button
//   quit                end the run (as the game's own quit does)
//
// A run ends after its last step. Failures are logged as errors with their
// line number and counted; the front end exits non-zero when any occurred.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class ScenarioTrigger { At, After, Frame };

enum class ScenarioAction {
    Press,
    Key,
    Click,
    WaitFor,
    PressUntil,
    KeyUntil,
    Expect,
    Screenshot,
    AdsA,
    AdsB,
    AdClose,
    AdSkip,
    Quit
};

struct ScenarioStep {
    int line = 0;
    ScenarioTrigger trigger = ScenarioTrigger::At;
    double seconds = 0;  // At, After
    int64_t frame = 0;   // Frame
    ScenarioAction action = ScenarioAction::Quit;
    std::string arg;      // button(s), key, file or ad settings
    std::string target;   // PressUntil, KeyUntil
    Vector2 point{};      // Click
    double timeout = 30;  // WaitFor, PressUntil, KeyUntil

    std::string Describe() const;  // "press BTN_Spin", as written
};

class Scenario {
public:
    // Parses script text; source names the script in error messages
    // ("<source>:<line>: <what is wrong>"). On error returns false and
    // leaves out unchanged.
    static bool Parse(std::string_view text, const std::string& source, Scenario& out, std::string* error);
    // Reads and parses a script file; a folder, or a file over
    // kMaxScriptBytes, is refused with an error.
    static bool Load(const std::string& path, Scenario& out, std::string* error);
    // Far above any hand-written scenario (the longest shipped one is a few
    // KiB), and small enough that /dev/zero or a runaway pipe costs nothing.
    static constexpr size_t kMaxScriptBytes = 1 << 20;

    const std::vector<ScenarioStep>& steps() const { return steps_; }

private:
    std::vector<ScenarioStep> steps_;
};

// Steps a scenario once per frame. The front end calls Step before each
// frame with the run time and the number of frames run so far.
class ScenarioRunner {
public:
    struct Hooks {
        // Saves what is on screen now; false when it could not.
        std::function<bool(const std::string& path)> screenshot;
        // A pointer press and release at a logical point (the front end may
        // route it to its ad overlay first); default: straight to UIInput.
        std::function<void(Vector2)> click;
        // Ends the run; default: Device::Quit().
        std::function<void()> quit;
    };

    ScenarioRunner(Scenario scenario, Hooks hooks);

    void Step(float time, int64_t frame);

    bool Finished() const { return next_ >= scenario_.steps().size(); }
    int Failures() const { return failures_; }
    // Steps run so far (a waiting step counts once it ends).
    size_t StepsRun() const { return next_; }

private:
    bool Due(const ScenarioStep& step, double time, int64_t frame) const;
    // Runs one step; false while a wait-for or press-until is still going.
    bool Run(const ScenarioStep& step, double time);
    void Fail(const ScenarioStep& step, const std::string& why);

    Scenario scenario_;
    Hooks hooks_;
    size_t next_ = 0;
    double lastRan_ = 0;
    bool waiting_ = false;
    double waitStarted_ = 0;
    int presses_ = 0;
    int failures_ = 0;
};
