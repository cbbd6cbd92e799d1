// The real executable, driven by a scenario script through the software
// renderer with no display: it plays into the lobby, spins until a win,
// plays a compare turn, saves screenshots and exits 0; a failing step makes
// it exit 1, and a script that does not parse exits 2 naming the line.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdl/SdlTestUtil.h"

namespace {

namespace fs = std::filesystem;

// Runs the built executable as a separate process and judges it from outside, by exit status,
// captured output and the pictures it leaves. Each test gets an emptied temporary directory named
// after the process id, which holds the script, the game's data and the screenshots. When the
// executable is missing, SetUp skips before dir_ is set, and TearDown relies on that to know there
// is nothing to delete.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = std::string(VF_BINARY_DIR) + "/vornfruit";
        if (!fs::exists(exe_)) GTEST_SKIP() << exe_ << " is not built";
        dir_ = fs::temp_directory_path() / ("vf-script-" + std::to_string(::getpid()));
        // Tests in one process share this name, and a killed run may have left files behind, so
        // the directory is cleared before use.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    RunResult Play(const std::string& script) {
        const fs::path file = dir_ / "run.txt";
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before the program opens it.
        std::ofstream(file) << script;
        return RunProgram({exe_, "--data-dir", (dir_ / "data").string(), "--seed", "7", "--script", file.string()});
    }

    std::string exe_;
    fs::path dir_;
};

// A plain substring search: the text may sit anywhere in the output, even in the middle of a line.
bool Has(const std::string& output, const std::string& line) {
    return output.find(line) != std::string::npos;
}

TEST_F(ScriptedRunTest, PlaysASpinAndACompareTurnAndExitsCleanly) {
    // The shots folder is not created here, so the picture can only load if the run makes the
    // folder itself.
    const std::string shot = (dir_ / "shots/compare.png").string();
    const RunResult r = Play(
        "# lobby, spins until a win, one compare turn\n"
        "at 0 ads-a fill=never\n"
        "at 0 ads-b fill=never\n"
        "at 0 wait-for BTN_PlayVornFruit 30\n"
        "after 0.2 press BTN_PlayVornFruit\n"
        "after 0 wait-for BTN_Spin 20\n"
        "after 0.5 press-until BTN_Spin|Btn_Close BTN_Compare 240\n"
        "after 0.5 press BTN_Compare\n"
        "after 0 wait-for BTN_Slt|BTN_Slt01|BTN_Slt02 20\n"
        "after 0.5 press BTN_Slt01\n"
        "after 2 screenshot " +
        shot +
        "\n"
        "after 0 quit\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "PA_Play-->PA_Roll")) << "no spin was played";
    EXPECT_TRUE(Has(r.output, "PA_WaitCompare-->PA_Compare")) << "the compare game was not entered";
    EXPECT_TRUE(Has(r.output, "PB_Play-->PB_Rolling")) << "no compare turn was played";
    // Counts every script line but the comment, with both ads lines and the final quit included.
    // On failure just the last 3000 characters are shown; the size test keeps the unsigned
    // subtraction from wrapping on short output.
    EXPECT_TRUE(Has(r.output, "scenario: 11 step(s) run, 0 failed"))
        << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    SurfacePtr png(IMG_Load(shot.c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 960);
}

TEST_F(ScriptedRunTest, AFailingStepMakesTheRunFail) {
    // The script has no quit step, so the run has to end by itself after the failure.
    const RunResult r = Play("at 0.5 press BTN_NoSuchButton\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "scenario: line 1: press BTN_NoSuchButton: no active button named BTN_NoSuchButton"))
        << r.output;
}

TEST_F(ScriptedRunTest, ABadScriptIsRefusedBeforeTheGameStarts) {
    const RunResult r = Play("at 1 press BTN_Spin\nat 2 jump\n");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_TRUE(Has(r.output, "run.txt:2: unknown action 'jump'")) << r.output;
    // The first line is valid, yet no state change may be logged: the whole script has to parse
    // before any step is taken.
    EXPECT_FALSE(Has(r.output, "-->")) << "the game ran anyway";
}

TEST_F(ScriptedRunTest, ScreenshotFlagWritesAPictureAfterItsFrames) {
    const std::string shot = (dir_ / "start.png").string();
    // Neither a script nor a quit step is given, so the program must stop by itself once the
    // picture is saved.
    const RunResult r =
        RunProgram({exe_, "--data-dir", (dir_ / "data").string(), "--screenshot", shot, "--screenshot-frame", "30"});
    EXPECT_EQ(r.status, 0) << r.output;
    SurfacePtr png(IMG_Load(shot.c_str()));
    ASSERT_TRUE(png) << IMG_GetError() << "\n" << r.output;
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 960);
}

TEST_F(ScriptedRunTest, WithoutADisplayTheWindowedGameSaysSoInOneLine) {
    const std::string data = (dir_ / "data").string();
    // Each entry holds further arguments for env. They go after the fixed -u options and before
    // the program, because env takes its options first, then assignments, then the command.
    const std::vector<std::string> envs[] = {
        {"-u", "SDL_VIDEODRIVER"},  // nothing to connect to
        {"SDL_VIDEODRIVER=dummy"},  // a driver with no screen
        {"SDL_VIDEODRIVER=offscreen"},
    };
    for (const auto& extra : envs) {
        std::vector<std::string> args = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {exe_, "--data-dir", data, "--frames", "5"});
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.status, 2) << extra.back() << ": " << r.output;
        // rfind with position 0 can only match at the very start, so nothing may be printed ahead
        // of the message.
        EXPECT_EQ(r.output.rfind("vornfruit: no display available (", 0), 0u) << extra.back() << ": " << r.output;
        EXPECT_TRUE(r.output.ends_with("); use --headless to run without a window\n"))
            << extra.back() << ": " << r.output;
        // With the ending checked above, a single newline means the message is the entire output.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << extra.back() << ": " << r.output;
    }
}

}  // namespace
