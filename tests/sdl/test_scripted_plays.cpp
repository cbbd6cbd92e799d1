// The shipped scripted plays, keyboard only and pointer only, in both
// languages: the real executable plays from the lobby through the table, the
// pay table and its keys page, a win, the compare game and the quit question
// back to the lobby and out, with every step taken and no wait timing out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "sdl/SdlTestUtil.h"

namespace {

namespace fs = std::filesystem;

struct Play {
    const char* script;
    std::set<std::string> inputs;  // the actions it may use to act on the game
};

// Names the script, so test names and messages carry no addresses.
void PrintTo(const Play& play, std::ostream* os) {
    *os << play.script;
}

const Play kKeyboard{"play-keyboard.txt", {"key", "key-until"}};
const Play kMouse{"play-mouse.txt", {"press", "press-until"}};
// Actions that only watch or set the scene up.
const std::set<std::string> kWatching = {"wait-for", "expect", "ads-a", "ads-b"};

std::string ScriptPath(const Play& play) {
    return std::string(VF_SOURCE_DIR) + "/docs/scenarios/" + play.script;
}

// The action word of each step (the third word of a non-comment line).
std::vector<std::string> Actions(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string trigger, when, action;
        if (!(words >> trigger) || trigger[0] == '#') continue;
        if (words >> when >> action) out.push_back(action);
    }
    return out;
}

class ScriptedPlayTest : public ::testing::TestWithParam<std::tuple<Play, std::string>> {};

TEST_P(ScriptedPlayTest, ReachesEveryScreenAndBackWithEveryStepTaken) {
    const auto& [play, lang] = GetParam();
    const std::string exe = std::string(VF_BINARY_DIR) + "/vornfruit";
    if (!fs::exists(exe)) GTEST_SKIP() << exe << " is not built";

    // The script uses only its own kind of input.
    const std::vector<std::string> actions = Actions(ScriptPath(play));
    ASSERT_GT(actions.size(), 10u);
    for (const std::string& a : actions) {
        EXPECT_TRUE(play.inputs.count(a) || kWatching.count(a)) << play.script << " uses '" << a << "'";
    }

    const fs::path data =
        fs::temp_directory_path() / ("vf-play-" + std::to_string(::getpid()) + "-" + lang + "-" + play.script);
    fs::remove_all(data);
    const RunResult r =
        RunProgram({exe, "--data-dir", data.string(), "--seed", "7", "--lang", lang, "--script", ScriptPath(play)});
    fs::remove_all(data);
    const std::string tail = r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    EXPECT_EQ(r.status, 0) << tail;
    EXPECT_NE(r.output.find("scenario: " + std::to_string(actions.size()) + " step(s) run, 0 failed"),
              std::string::npos)
        << tail;
    EXPECT_EQ(r.output.find("E scenario:"), std::string::npos) << tail;
    // Every screen was on show: the table twice, a spin, the compare game
    // with a turn, the quit question answered both ways, the lobby again.
    for (const char* line :
         {"PA_Play-->PA_Roll", "PA_WaitCompare-->PA_Compare", "PB_Play-->PB_Rolling", "PA_Play-->PA_GoLobby"}) {
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << tail;
    }
    auto count = [&r](const std::string& what) {
        size_t n = 0;
        for (size_t at = r.output.find(what); at != std::string::npos; at = r.output.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("PA_Play-->PA_GoLobby\n"), 2u) << "back to the lobby twice\n" << tail;
    EXPECT_EQ(count("PA_GoLobby01-->PA_Init\n"), 1u) << "the table opened again from the lobby\n" << tail;
}

INSTANTIATE_TEST_SUITE_P(Plays, ScriptedPlayTest,
                         ::testing::Combine(::testing::Values(kKeyboard, kMouse),
                                            ::testing::Values(std::string("en_US"), std::string("zh_TW"))),
                         [](const auto& info) {
                             const std::string input =
                                 std::get<0>(info.param).script == kKeyboard.script ? "Keyboard" : "Mouse";
                             return input + (std::string(std::get<1>(info.param)) == "en_US" ? "English" : "Chinese");
                         });

}  // namespace
