// The game's command line as a player types it: every value flag takes
// "--flag VALUE" and "--flag=VALUE" alike; a flag the chosen front end cannot
// honour, a headless run that would never end, a script that is a folder or
// endless, and a missing set of pictures each stop the game with one clear
// line (and a usage line for bad usage) before anything starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/AssetFolder.h"
#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Starts the built game as a separate process and judges it by its exit status, its printed text
// and the files it leaves behind. Game adds the arguments common to most runs, and the fixture
// gives each test a temporary folder that is removed afterwards. Status 0 is a finished run, 1
// means that no complete set of pictures was found, and 2 means bad usage or an unusable script.
// The AssetFolder test calls the folder search directly, without starting a process.
const std::string kGame = std::string(VF_BINARY_DIR) + "/vornfruit";

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vornfruit-cli-XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer it is given, so pattern must be writable and
        // holds the real path only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunResult Game(std::vector<std::string> args, const std::string& exe = kGame) {
        // The fixed arguments go in front of the test's own. env sets the dummy audio driver for
        // the child process alone, so no sound device is needed. The data folder is named but not
        // created here, which lets a test tell from its existence whether the game got as far as
        // starting.
        args.insert(args.begin(),
                    {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", exe, "--data-dir", (dir_ / "data").string()});
        return RunProgram(args);
    }

    fs::path dir_;
};

bool HasLine(const std::string& out, const std::string& part) {
    size_t start = 0;
    while (start < out.size()) {
        // The clamp handles a last line without a newline. In "a\nbc" the second search finds
        // nothing and returns npos, which becomes 4, so "bc" is still examined; start then becomes
        // 5 and the loop ends.
        const size_t nl = std::min(out.find('\n', start), out.size());
        if (out.substr(start, nl - start).find(part) != std::string::npos) return true;
        start = nl + 1;
    }
    return false;
}

TEST_F(CommandLineTest, EveryValueFlagTakesItsValueAfterASpaceOrAnEqualsSign) {
    const std::vector<std::vector<std::string>> forms[] = {
        {{"--frames", "7"}, {"--frames=7"}},
        {{"--lang", "zh_TW"}, {"--lang=zh_TW"}},
        {{"--seed", "42"}, {"--seed=42"}},
        {{"--ads-a", "fill=never"}, {"--ads-a=fill=never"}},
        {{"--ads-b", "fill=never"}, {"--ads-b=fill=never"}},
    };
    for (const auto& pair : forms) {
        std::vector<std::string> outputs;
        for (const auto& form : pair) {
            SCOPED_TRACE(form.back());
            // A headless run needs a frame count, so every form gets one. In the first row the
            // flag is therefore given twice with the same value.
            std::vector<std::string> args = {"--headless", "--frames", "7"};
            args.insert(args.end(), form.begin(), form.end());
            const RunResult r = Game(args);
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_TRUE(HasLine(r.output, "headless run finished after 7 frames")) << r.output;
            outputs.push_back(r.output);
        }
        // The same run either way (the ad flags differ in what they log, so
        // compare the closing line only).
        EXPECT_EQ(outputs[0].substr(outputs[0].rfind("I headless")), outputs[1].substr(outputs[1].rfind("I headless")));
    }
    // Both spellings of the screenshot pair, through the picture front end.
    const std::string a = (dir_ / "a.png").string(), b = (dir_ / "b.png").string();
    // No --frames here: a run that takes a picture has to end by itself with status 0.
    EXPECT_EQ(Game({"--seed", "3", "--screenshot", a, "--screenshot-frame", "20"}).status, 0);
    EXPECT_EQ(Game({"--seed=3", "--screenshot=" + b, "--screenshot-frame=20"}).status, 0);
    EXPECT_TRUE(fs::exists(a) && fs::exists(b));
}

TEST_F(CommandLineTest, WhatTheChosenFrontEndCannotDoIsRefusedWithCode2AndAUsageLine) {
    const std::string script = (dir_ / "s.txt").string();
    // The script is readable, so a refusal can only be about the front end and not about the file.
    std::ofstream(script) << "at 1 press BTN_Spin\n";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // --soak on its own counts as a headless run, so it refuses a script as well. The empty
    // strings reach the game as real empty arguments, because no shell is involved.
    const Case cases[] = {
        {{"--headless"}, "--headless needs --frames N (or --soak N)"},
        {{"--headless", "--frames", "5", "--script", script}, "--script needs a window or a picture"},
        {{"--headless", "--frames", "5", "--screenshot", "x.png"}, "--screenshot needs a window or a picture"},
        {{"--headless", "--frames", "5", "--screenshot-frame", "3"}, "--screenshot-frame needs a window or a picture"},
        {{"--headless", "--frames", "5", "--fullscreen"}, "--fullscreen needs a window or a picture"},
        {{"--headless", "--frames", "5", "--renderer", "gpu"}, "--renderer needs a window or a picture"},
        {{"--headless", "--frames", "5", "--assets", "/x"}, "--assets needs a window or a picture"},
        {{"--soak", "5", "--script", script}, "--script needs a window or a picture"},
        {{"--screenshot-frame", "5"}, "--screenshot-frame needs --screenshot FILE"},
        {{"--renderer", "vulkan"}, "--renderer is software or gpu"},
        {{"--renderer", ""}, "--renderer is software or gpu"},
        {{"--lang", ""}, "--lang needs a language tag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const RunResult r = Game(c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        // Position 0 makes the message the very start of the output, so no log line may come
        // before it.
        EXPECT_EQ(r.output.rfind("vornfruit: " + c.says, 0), 0u) << r.output;
        // The leading newline requires the usage text to begin a line of its own.
        EXPECT_NE(r.output.find("\nusage: vornfruit"), std::string::npos) << r.output;
        // The cases share one folder, so a case that creates it makes the later ones fail here
        // too.
        EXPECT_FALSE(fs::exists(dir_ / "data")) << "the game started before refusing";
    }
}

TEST_F(CommandLineTest, AScriptThatIsAFolderOrEndlessIsRefusedInOneLine) {
    const std::string big = (dir_ / "big.txt").string();
    {
        std::ofstream out(big);
        // 1023 characters and a newline make 1024 bytes, and 1025 such lines make 1049600, which
        // is 1024 more than the 1048576 of 1 MiB. The inner block closes the file, so all of it is
        // on disk before the game reads it.
        const std::string comment(1023, '#');
        for (int i = 0; i < 1025; ++i) out << comment << '\n';  // just over 1 MiB of comments
    }
    struct Case {
        std::string script, says;
    };
    // /dev/zero has no useful size to ask for and does not end, so the limit has to hold while
    // reading. The ordinary large file must give the same message.
    const Case cases[] = {
        {dir_.string(), ": is a folder, not a script"},
        {"/dev/zero", ": is larger than 1 MiB"},
        {big, ": is larger than 1 MiB"},
        {(dir_ / "absent.txt").string(), ": cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = Game({"--script", c.script});
        EXPECT_EQ(r.status, 2) << r.output;
        // The whole output is compared, so a usage line or a second message would fail. Only the
        // size message carries the hint about short text files.
        EXPECT_EQ(r.output, "vornfruit: " + c.script + c.says +
                                (c.says.ends_with("MiB") ? "; a script is a short text file\n" : "\n"));
    }
}

TEST_F(CommandLineTest, AScriptedRunNotesAWebAddressInsteadOfStartingABrowser) {
    // A stand-in xdg-open first on PATH would leave a mark if it ran.
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path mark = dir_ / "browser-started";
    // The temporary stream closes at the end of the statement. That matters because a file still
    // open for writing cannot be executed.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch " << mark.string() << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string script = (dir_ / "s.txt").string();
    // The last script line keeps the run going for half a second after the press, which leaves
    // time for the address to be handled.
    std::ofstream(script) << "at 0 ads-a appopen.fill=never\nat 0 wait-for BTN_Policy 20\nafter 0.2 press BTN_Policy\n"
                             "after 0.5 wait-for BTN_Policy 1\n";
    const RunResult r = RunProgram({"/usr/bin/env", "PATH=" + bin.string() + ":/usr/bin:/bin", "SDL_AUDIODRIVER=dummy",
                                    kGame, "--data-dir", (dir_ / "data").string(), "--script", script});
    EXPECT_EQ(r.status, 0) << r.output;
    // Shows that the press reached the web address; the missing mark alone could also mean that
    // the button was not pressed.
    EXPECT_TRUE(HasLine(r.output, "I offscreen: would open https://")) << r.output;
    EXPECT_FALSE(fs::exists(mark)) << "a browser was started";
}

// A copy of the game laid out as installed: <root>/bin/vornfruit, and its
// pictures (when given) in <root>/share/vornfruit/assets.
fs::path Installed(const fs::path& root, bool withPictures, const std::string& leaveOut = "") {
    fs::create_directories(root / "bin");
    // copy_file fails when the target exists, so each call needs a root of its own. It also copies
    // the permissions, which keeps the program executable.
    fs::copy_file(kGame, root / "bin" / "vornfruit");
    if (withPictures) {
        const fs::path assets = root / "share" / "vornfruit" / "assets";
        fs::create_directories(assets);
        for (const auto& name : AssetFolder::Names()) {
            if (name != leaveOut) fs::copy_file(fs::path(VF_ASSET_DIR_BUILD) / name, assets / name);
        }
    }
    return root / "bin" / "vornfruit";
}

TEST_F(CommandLineTest, AnInstalledGameFindsItsPicturesBesideItAndNeverInTheSourceTree) {
    const std::string shot = (dir_ / "shot.png").string();
    const fs::path whole = Installed(dir_ / "whole", true);
    RunResult r = Game({"--screenshot", shot, "--screenshot-frame", "10"}, whole.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(shot));

    // Pictures gone: one line naming the folder tried, for a window and a picture alike.
    const fs::path bare = Installed(dir_ / "bare", false);
    const std::string tried = (dir_ / "bare" / "share" / "vornfruit" / "assets").string();
    for (const auto& args :
         {std::vector<std::string>{"--screenshot", shot}, std::vector<std::string>{"--frames", "5"}}) {
        r = Game(args, bare.string());
        EXPECT_EQ(r.status, 1) << r.output;
        // With every picture gone, the message names the first one in the list.
        EXPECT_EQ(r.output, "vornfruit: no complete set of the game's pictures found; tried " + tried + " (no " +
                                AssetFolder::Names().front() + ")\n");
    }

    // One picture missing is not a complete set either.
    const std::string missing = "btn_spin.svg";
    const fs::path partial = Installed(dir_ / "partial", true, missing);
    r = Game({"--screenshot", shot}, partial.string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(HasLine(r.output, "(no " + missing + ")")) << r.output;

    // --assets wins, and is the only folder tried when given.
    r = Game({"--assets", (dir_ / "whole" / "share" / "vornfruit" / "assets").string(), "--screenshot", shot},
             bare.string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Uses the build's own program, which would find its pictures without the flag, to show that a
    // wrong --assets is an error and does not fall back.
    r = Game({"--assets=" + (dir_ / "nowhere").string(), "--screenshot", shot});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output, "vornfruit: no complete set of the game's pictures found; tried " +
                            (dir_ / "nowhere").string() + " (no " + AssetFolder::Names().front() + ")\n");
}

TEST(AssetFolder, TheBuildFolderFallsBackToTheSourceTreeAndNothingElseDoes) {
    // Nothing has to exist at this path: the candidates are worked out from the program's path by
    // replacing bin/vornfruit with share/vornfruit/assets.
    const std::string installed = fs::path("/opt/vf/share/vornfruit/assets").string();
    EXPECT_EQ(AssetFolder::Candidates("/opt/vf/bin/vornfruit", ""), std::vector<std::string>{installed});
    const auto fromBuild = AssetFolder::Candidates(std::string(VF_BINARY_DIR) + "/vornfruit", "");
    ASSERT_EQ(fromBuild.size(), 2u);
    // The source tree comes second, after the folder derived from the program's own place.
    EXPECT_EQ(fromBuild[1], VF_ASSET_DIR_BUILD);
    EXPECT_EQ(AssetFolder::Candidates("/opt/vf/bin/vornfruit", "/x"), std::vector<std::string>{"/x"});
    EXPECT_TRUE(AssetFolder::IsComplete(VF_ASSET_DIR_BUILD, nullptr));
    EXPECT_GE(AssetFolder::Names().size(), 10u);
}

}  // namespace
