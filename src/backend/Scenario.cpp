// Scenario script parser and runner.
#include "backend/Scenario.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyRouting.h"
#include "platform/Log.h"
#include "platform/NumberParse.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "platform/adsdk/AdSimConfig.h"

namespace {

// Turns a text script of timed steps into checked ScenarioStep values and plays them against the
// running game. Scenario::Load reads a file up to a size limit and passes it to Parse, which
// refuses the whole script at the first bad line. ScenarioRunner::Step is then called again and
// again with the current time and frame; it runs the due steps in file order, several in one call
// if it can, and stops at one that is not due or still waiting. A waiting step keeps its state in
// the runner between calls. A failed step is logged and counted, and the script goes on.
struct ActionName {
    const char* name;
    ScenarioAction action;
};

// Parsing, the "known" list in error messages and the names in the log all read this table. An
// action without a row here cannot be written in a script, and NameOf prints it as "?".
constexpr ActionName kActions[] = {
    {"press", ScenarioAction::Press},
    {"key", ScenarioAction::Key},
    {"click", ScenarioAction::Click},
    {"wait-for", ScenarioAction::WaitFor},
    {"press-until", ScenarioAction::PressUntil},
    {"key-until", ScenarioAction::KeyUntil},
    {"expect", ScenarioAction::Expect},
    {"screenshot", ScenarioAction::Screenshot},
    {"ads-a", ScenarioAction::AdsA},
    {"ads-b", ScenarioAction::AdsB},
    {"ad-close", ScenarioAction::AdClose},
    {"ad-skip", ScenarioAction::AdSkip},
    {"quit", ScenarioAction::Quit},
};

const char* NameOf(ScenarioAction action) {
    for (const auto& a : kActions) {
        if (a.action == action) return a.name;
    }
    return "?";
}

std::string FormatNumber(double v) {
    std::ostringstream out;
    // Default stream formatting drops trailing zeros and keeps six significant digits: 120 gives
    // "120" and 2.50 gives "2.5".
    out << v;
    return out.str();
}

// Words of a line up to a comment ('#' at the start of a word).
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the caller's text, so they are valid only as long as that text is;
    // ParseLine copies what a step has to keep.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Only a '#' that begins a word starts a comment: "press A#1" keeps the name "A#1", while
        // "press A #1" ends after "A".
        if (i >= line.size() || line[i] == '#') break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ToDouble(std::string_view text, double& out) {
    // The finite check matters to the callers' range tests: NaN is not below 0, so "step.seconds <
    // 0" alone would not stop it.
    return NumberParse::Double(text, out) && std::isfinite(out);
}

bool ToInt(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the whole word must have been
    // consumed: "12x" is refused. So are "+5", as it takes no plus sign, and a number too large
    // for 64 bits.
    return ec == std::errc() && ptr == end;
}

// Parses one non-empty line into step; returns "" or what is wrong.
std::string ParseLine(const std::vector<std::string_view>& w, ScenarioStep& step) {
    // The caller passes at least one word. In "at 2.5 press Play", w[0] is the trigger, w[1] its
    // number, w[2] the action, and the arguments start at w[3].
    const std::string_view trigger = w[0];
    if (trigger == "at" || trigger == "after") {
        step.trigger = trigger == "at" ? ScenarioTrigger::At : ScenarioTrigger::After;
        if (w.size() < 2) return "'" + std::string(trigger) + "' needs a time in seconds";
        if (!ToDouble(w[1], step.seconds) || step.seconds < 0)
            return "'" + std::string(w[1]) + "' is not a time in seconds (a number, 0 or more)";
    } else if (trigger == "frame") {
        step.trigger = ScenarioTrigger::Frame;
        if (w.size() < 2) return "'frame' needs a frame number";
        if (!ToInt(w[1], step.frame) || step.frame < 0)
            return "'" + std::string(w[1]) + "' is not a frame number (a whole number, 0 or more)";
    } else {
        return "a step starts with 'at SECONDS', 'after SECONDS' or 'frame N', not '" + std::string(trigger) + "'";
    }
    if (w.size() < 3) return "missing action after '" + std::string(w[0]) + " " + std::string(w[1]) + "'";

    const std::string_view name = w[2];
    bool known = false;
    for (const auto& a : kActions) {
        if (name == a.name) {
            step.action = a.action;
            known = true;
        }
    }
    if (!known) {
        std::string list;
        for (const auto& a : kActions) list += std::string(list.empty() ? "" : ", ") + a.name;
        return "unknown action '" + std::string(name) + "' (known: " + list + ")";
    }

    // Cannot wrap below zero, since lines with fewer than three words have already been turned
    // away.
    const size_t args = w.size() - 3;
    // Each case must check its argument count with this before it reads w[3] and beyond, because
    // the index itself is not checked.
    auto arity = [&](size_t min, size_t max, const char* usage) -> std::string {
        if (args < min || args > max) return std::string("usage: ") + usage;
        return "";
    };
    switch (step.action) {
        case ScenarioAction::Press:
        case ScenarioAction::Expect:
            if (auto e = arity(1, 1, step.action == ScenarioAction::Press ? "press BUTTON" : "expect OBJECT");
                !e.empty())
                return e;
            step.arg = w[3];
            break;
        case ScenarioAction::Key:
        case ScenarioAction::KeyUntil:
            if (step.action == ScenarioAction::Key) {
                if (auto e = arity(1, 1, "key KEY"); !e.empty()) return e;
            } else {
                if (auto e = arity(2, 3, "key-until KEY TARGET [SECONDS]"); !e.empty()) return e;
                step.target = w[4];
                step.timeout = 120;
                // w[5] exists only when there are three arguments, so the count is tested first.
                // Without it the 120 seconds set above stay in force.
                if (args == 3 && (!ToDouble(w[5], step.timeout) || step.timeout <= 0))
                    return "'" + std::string(w[5]) + "' is not a time-out in seconds (a number above 0)";
            }
            step.arg = w[3];
            // Looking the key up now reports a misspelt one with its line number before any step
            // has run.
            if (!KeyRouting::Find(step.arg)) {
                std::string list;
                for (const auto& s : KeyRouting::Table()) list += std::string(list.empty() ? "" : ", ") + s.key;
                return "unknown key '" + step.arg + "' (known: " + list + ")";
            }
            break;
        case ScenarioAction::Click: {
            if (auto e = arity(2, 2, "click X Y"); !e.empty()) return e;
            double x = 0, y = 0;
            if (!ToDouble(w[3], x) || !ToDouble(w[4], y)) return "click needs two numbers, X and Y";
            // The edges count as inside, so "click 0 0" and "click 640 960" are both accepted.
            if (x < 0 || x > kLogicalWidth || y < 0 || y > kLogicalHeight)
                return "click point " + FormatNumber(x) + " " + FormatNumber(y) + " lies outside the 640 x 960 screen";
            step.point = {static_cast<float>(x), static_cast<float>(y)};
            break;
        }
        case ScenarioAction::WaitFor:
            if (auto e = arity(1, 2, "wait-for BUTTON [SECONDS]"); !e.empty()) return e;
            step.arg = w[3];
            // When no seconds are given, the step keeps the time-out that a new ScenarioStep
            // starts with.
            if (args == 2 && (!ToDouble(w[4], step.timeout) || step.timeout <= 0))
                return "'" + std::string(w[4]) + "' is not a time-out in seconds (a number above 0)";
            break;
        case ScenarioAction::PressUntil:
            if (auto e = arity(2, 3, "press-until BUTTON TARGET [SECONDS]"); !e.empty()) return e;
            step.arg = w[3];
            step.target = w[4];
            step.timeout = 120;
            if (args == 3 && (!ToDouble(w[5], step.timeout) || step.timeout <= 0))
                return "'" + std::string(w[5]) + "' is not a time-out in seconds (a number above 0)";
            break;
        case ScenarioAction::Screenshot:
            if (auto e = arity(1, 1, "screenshot FILE"); !e.empty()) return e;
            step.arg = w[3];
            break;
        case ScenarioAction::AdsA:
        case ScenarioAction::AdsB: {
            const bool a = step.action == ScenarioAction::AdsA;
            if (auto e = arity(1, 1, a ? "ads-a SETTINGS" : "ads-b SETTINGS"); !e.empty()) return e;
            step.arg = w[3];
            // The settings are parsed into a throwaway value just to find mistakes early. Nothing
            // changes until the step runs and hands the same text to AdSdkHost::Configure.
            AdNetworkSim scratch;
            std::string error;
            if (!ParseAdNetworkSim(a ? AdNetwork::A : AdNetwork::B, step.arg, scratch, &error))
                return std::string(a ? "ads-a" : "ads-b") + ": " + error;
            break;
        }
        case ScenarioAction::AdClose:
        case ScenarioAction::AdSkip:
        case ScenarioAction::Quit:
            if (args != 0) return "'" + std::string(name) + "' takes no arguments";
            break;
    }
    return "";
}

// Searches depth first, a parent before its children, so the first match in tree order wins when
// names repeat. An inactive or destroyed object hides everything under it.
GameObject* FindActive(GameObject& obj, const std::string& name) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return nullptr;
    if (obj.name() == name) return &obj;
    for (const auto& child : obj.children()) {
        if (GameObject* hit = FindActive(*child, name)) return hit;
    }
    return nullptr;
}

// Why a player could not press the button now ("" when they could).
std::string WhyNotPressable(const std::string& name, Button*& button) {
    // On return, button tells two failures apart: it is set when the button exists but is blocked,
    // and null when no such button was found. TargetReached relies on this. Under a full-screen ad
    // it stays null whether or not the button exists.
    button = nullptr;
    if (AdSdkHost::FullScreenShowing()) return "a full-screen ad covers the game";
    button = UIInput::FindButton(name);
    if (!button) return "no active button named " + name;
    if (!button->interactable) return name + " is not interactable";
    if (!UIInput::IsReachable(button)) return name + " is covered";
    return "";
}

// Empty parts are kept: "A|B" gives "A" and "B", "A" gives just "A", and "A|" gives "A" and an
// empty name.
std::vector<std::string> Alternatives(const std::string& names) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = names.find('|', start);
        out.push_back(names.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// The first of "A|B|..." a player could press now (nullptr, with why not).
Button* FirstPressable(const std::string& names, std::string& why) {
    // Names are tried in the order written, so the script sets the preference. The reasons pile
    // up, joined by "; ", and may be non-empty even on success if an earlier name was blocked;
    // callers should test the returned pointer, not why.
    why.clear();
    for (const std::string& name : Alternatives(names)) {
        Button* button = nullptr;
        const std::string reason = WhyNotPressable(name, button);
        if (reason.empty()) return button;
        why += (why.empty() ? "" : "; ") + reason;
    }
    return nullptr;
}

GameObject* FindActiveAnywhere(const std::string& name) {
    for (const auto& root : Engine::Instance().Roots()) {
        if (GameObject* found = FindActive(*root, name)) return found;
    }
    return nullptr;
}

// press-until's goal: one of "A|B|..." is a button a player could press now
// or, for a name no button has, an object on screen now.
GameObject* TargetReached(const std::string& names, std::string& why) {
    why.clear();
    for (const std::string& name : Alternatives(names)) {
        Button* button = nullptr;
        const std::string reason = WhyNotPressable(name, button);
        if (reason.empty() && button) return button->gameObject();
        // The plain object search is for names that no button has. A button that is covered or
        // disabled is on screen too, but must not count as reached. The ad check is needed because
        // a null button under an ad does not mean that there is none.
        if (!button && !AdSdkHost::FullScreenShowing()) {
            if (GameObject* obj = FindActiveAnywhere(name)) return obj;
        }
        why += (why.empty() ? "" : "; ") + reason;
    }
    return nullptr;
}

}  // namespace

std::string ScenarioStep::Describe() const {
    std::string out = NameOf(action);
    switch (action) {
        case ScenarioAction::Click:
            out += " " + FormatNumber(point.x) + " " + FormatNumber(point.y);
            break;
        case ScenarioAction::WaitFor:
            // Prints the time-out in force, so a default shows up in the log even though the
            // script did not spell it out.
            out += " " + arg + " " + FormatNumber(timeout);
            break;
        case ScenarioAction::PressUntil:
        case ScenarioAction::KeyUntil:
            out += " " + arg + " " + target + " " + FormatNumber(timeout);
            break;
        case ScenarioAction::AdClose:
        case ScenarioAction::AdSkip:
        case ScenarioAction::Quit:
            break;
        default:
            out += " " + arg;
    }
    return out;
}

bool Scenario::Parse(std::string_view text, const std::string& source, Scenario& out, std::string* error) {
    // Steps are gathered in a local value and moved to out only at the end, so a failed parse
    // leaves out as it was.
    Scenario parsed;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets the text after the last newline count as a line, even if empty. For "a\nb" (size
    // 3), pos goes 0, 2, 4 and the loop ends, because the last line sets pos to one past the size.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the numbers match what a text
        // editor shows.
        ++lineNo;
        const auto words = Words(line);
        if (words.empty()) continue;
        ScenarioStep step;
        step.line = lineNo;
        if (std::string why = ParseLine(words, step); !why.empty()) {
            if (error) *error = source + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        }
        parsed.steps_.push_back(std::move(step));
    }
    out = std::move(parsed);
    return true;
}

bool Scenario::Load(const std::string& path, Scenario& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("cannot be read");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("is a folder, not a script");
    }
    // Read one byte past the bound, so an endless source (a device, a pipe)
    // is refused rather than read into memory.
    std::string text;
    char buf[65536];
    ssize_t n = 0;
    // The size is tested before each read, so the text can pass the limit by no more than one
    // buffer.
    while (text.size() <= kMaxScriptBytes && (n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // n is negative only after a failed read: at the end of the file it is 0, and when the size
    // limit stops the loop it still holds the last positive count.
    if (n < 0) return fail("cannot be read");
    if (text.size() > kMaxScriptBytes) return fail("is larger than 1 MiB; a script is a short text file");
    return Parse(text, path, out, error);
}

ScenarioRunner::ScenarioRunner(Scenario scenario, Hooks hooks)
    : scenario_(std::move(scenario)), hooks_(std::move(hooks)) {}

bool ScenarioRunner::Due(const ScenarioStep& step, double time, int64_t frame) const {
    switch (step.trigger) {
        case ScenarioTrigger::At:
            // The small margin keeps rounding in the clock from pushing a step back a frame, as
            // when the time comes out a hair below the number in the script.
            return time + 1e-9 >= step.seconds;
        case ScenarioTrigger::After:
            // Counts from when the step before finished, waiting included: if a wait-for ends at
            // 7.2 s, "after 0.5" is due at 7.7 s.
            return time + 1e-9 >= lastRan_ + step.seconds;
        case ScenarioTrigger::Frame:
            // A frame number that has already gone by is due at once rather than missed.
            return frame >= step.frame;
    }
    return false;
}

// Only records the failure. Run still returns true after calling it, so the runner moves on to the
// next step.
void ScenarioRunner::Fail(const ScenarioStep& step, const std::string& why) {
    ++failures_;
    Log::Error("scenario: line " + std::to_string(step.line) + ": " + step.Describe() + ": " + why);
}

// Returns true when the step is over, passed or failed, and false when it has to be run again on
// the next Step. Only the three waiting actions ever return false.
bool ScenarioRunner::Run(const ScenarioStep& step, double time) {
    const bool waits = step.action == ScenarioAction::WaitFor || step.action == ScenarioAction::PressUntil ||
                       step.action == ScenarioAction::KeyUntil;
    // A waiting step comes through here on each Step; checking waiting_ logs its opening line just
    // the first time.
    if (!waits || !waiting_) Log::Info("scenario: line " + std::to_string(step.line) + ": " + step.Describe());
    switch (step.action) {
        case ScenarioAction::Press: {
            std::string why;
            Button* button = FirstPressable(step.arg, why);
            if (!button) {
                Fail(step, why);
            } else if (!UIInput::Press(button)) {
                Fail(step, button->gameObject()->name() + " did not take the press");
            }
            return true;
        }
        case ScenarioAction::Key: {
            // Handle returns the name of whatever took the key, and an empty string means that
            // nothing did.
            const std::string took = KeyRouting::Handle(step.arg);
            if (took.empty()) {
                Fail(step, "no button took the key");
            } else {
                Log::Info("scenario: line " + std::to_string(step.line) + ": " + step.arg + " went to " + took);
            }
            return true;
        }
        case ScenarioAction::Click:
            // A front end can supply its own way to click. Without one, the press and release go
            // straight to UIInput at the same point, within one call.
            if (hooks_.click) {
                hooks_.click(step.point);
            } else {
                UIInput::PointerDown(step.point);
                UIInput::PointerUp(step.point);
            }
            return true;
        case ScenarioAction::WaitFor: {
            // The wait is timed from the first run of the step, not from its trigger time, so a
            // step that starts late still gets its full time-out.
            if (!waiting_) {
                waiting_ = true;
                waitStarted_ = time;
            }
            std::string why;
            // Readiness is tested before the time-out, so a button that becomes pressable on the
            // very last check still passes.
            if (Button* ready = FirstPressable(step.arg, why)) {
                waiting_ = false;
                Log::Info("scenario: line " + std::to_string(step.line) + ": " + ready->gameObject()->name() +
                          " ready after " + FormatNumber(time - waitStarted_) + " s");
                return true;
            }
            // A wait that started at 3 s with a time-out of 5 fails on the first Step at 8 s or
            // later. waiting_ must be cleared on this path too, or the next step would skip its
            // trigger and inherit this start time.
            if (time - waitStarted_ + 1e-9 >= step.timeout) {
                waiting_ = false;
                Fail(step, "still not pressable after " + FormatNumber(step.timeout) + " s (" + why + ")");
                return true;
            }
            return false;
        }
        case ScenarioAction::PressUntil:
        case ScenarioAction::KeyUntil: {
            if (!waiting_) {
                waiting_ = true;
                waitStarted_ = time;
                presses_ = 0;
            }
            std::string why;
            // The goal is checked before pressing, so no press follows once the target is up, and
            // a target that is there from the start ends the step with 0 presses.
            if (GameObject* done = TargetReached(step.target, why)) {
                waiting_ = false;
                Log::Info("scenario: line " + std::to_string(step.line) + ": " + done->name() + " ready after " +
                          std::to_string(presses_) + " press(es), " + FormatNumber(time - waitStarted_) + " s");
                return true;
            }
            if (time - waitStarted_ + 1e-9 >= step.timeout) {
                waiting_ = false;
                Fail(step, step.target + " still not pressable after " + FormatNumber(step.timeout) + " s and " +
                               std::to_string(presses_) + " press(es) (" + why + ")");
                return true;
            }
            // At most one press is made for each Step, which leaves the game a chance to react
            // before the goal is checked again. A press that nothing takes is not a failure: it
            // goes uncounted and is tried again next time, until the time-out.
            if (step.action == ScenarioAction::KeyUntil) {
                if (!KeyRouting::Handle(step.arg).empty()) ++presses_;
            } else if (Button* button = FirstPressable(step.arg, why); button && UIInput::Press(button)) {
                ++presses_;
            }
            return false;
        }
        case ScenarioAction::Expect:
            // Looks once, at this moment, and does not wait. Any active object will do, button or
            // not, even one that is covered.
            if (!FindActiveAnywhere(step.arg)) Fail(step, "no active object named " + step.arg);
            return true;
        case ScenarioAction::Screenshot:
            // A missing hook and a failed save get different messages, so the log tells a front
            // end without screenshots from a bad path.
            if (!hooks_.screenshot) {
                Fail(step, "this front end cannot take screenshots");
            } else if (!hooks_.screenshot(step.arg)) {
                Fail(step, "could not save " + step.arg);
            }
            return true;
        case ScenarioAction::AdsA:
        case ScenarioAction::AdsB: {
            std::string error;
            const AdNetwork network = step.action == ScenarioAction::AdsA ? AdNetwork::A : AdNetwork::B;
            if (!AdSdkHost::Configure(network, step.arg, &error)) Fail(step, error);
            return true;
        }
        case ScenarioAction::AdClose:
            if (!AdSdkHost::PressClose()) Fail(step, "no full-screen ad is showing");
            return true;
        case ScenarioAction::AdSkip:
            if (!AdSdkHost::PressSkip()) Fail(step, "no full-screen ad offers a skip now");
            return true;
        case ScenarioAction::Quit:
            // The hook lets the host end its own loop; Device::Quit is used only when none was
            // given.
            if (hooks_.quit) {
                hooks_.quit();
            } else {
                Device::Quit();
            }
            return true;
    }
    return true;
}

void ScenarioRunner::Step(float time, int64_t frame) {
    const auto& steps = scenario_.steps();
    while (next_ < steps.size()) {
        const ScenarioStep& step = steps[next_];
        // The trigger is checked only until a step begins. Once it is waiting, it is run again on
        // each call, whatever its trigger says.
        if (!waiting_ && !Due(step, time, frame)) return;
        if (!Run(step, time)) return;
        // Set only when a step finishes, as the base for a following "after". Steps never overtake
        // one another: an "at 1" written below an "at 5" runs right behind it at 5 s, in the same
        // call unless the first one waits.
        lastRan_ = time;
        ++next_;
    }
}
