// The remembered window: what a state file may hold, what is ignored, and
// that saving replaces the file whole in a folder it creates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend/sdl/WindowState.h"
#include "support/Harness.h"

namespace {

// Covers the window state in two parts: Parse is fed text directly, while the other tests go
// through Save and Load with a folder name. A width and height of 0 stand for no remembered size,
// and false is the default for full screen, so bad or absent input shows up as those values.
struct ParseCase {
    const char* text;
    int width, height;
    bool fullscreen;
};

TEST(WindowState, ParseKeepsOnlyWholeSaneValues) {
    // Size and full screen are judged apart: an unusable line leaves a later fullscreen=1 in
    // force, even without a final newline. Numbers must be whole, so 8x0 is dropped rather than
    // read as 8, and only 1 turns full screen on in these cases.
    const ParseCase cases[] = {
        {"width=800\nheight=1200\nfullscreen=1\n", 800, 1200, true},
        {"# comment\r\n width = 700 \r\nheight=1000\r\n", 700, 1000, false},
        {"width=800\n", 0, 0, false},                 // half a size is no size
        {"width=100\nheight=150\n", 0, 0, false},     // below the minimum
        {"width=99999\nheight=1200\n", 0, 0, false},  // absurd
        {"width=8x0\nheight=1200\nfullscreen=yes\n", 0, 0, false},
        {"fullscreen=2\n", 0, 0, false},
        {"garbage without equals\nfullscreen=1", 0, 0, true},
        {"", 0, 0, false},
    };
    for (const ParseCase& c : cases) {
        const WindowState st = WindowState::Parse(c.text);
        EXPECT_EQ(st.width, c.width) << c.text;
        EXPECT_EQ(st.height, c.height) << c.text;
        EXPECT_EQ(st.fullscreen, c.fullscreen) << c.text;
    }
}

TEST(WindowState, SaveCreatesTheFolderAndLoadReadsItBack) {
    Harness h;  // captures the log
    // The process id keeps test runs at the same time apart. Two missing levels make Save create
    // the parent folder as well.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vf-window-" + std::to_string(::getpid())) / "nested";
    std::filesystem::remove_all(dir.parent_path());
    WindowState st;
    st.width = 720;
    st.height = 1080;
    st.fullscreen = true;
    ASSERT_TRUE(st.Save(dir.string())) << h.LogTail();
    const WindowState back = WindowState::Load(dir.string());
    EXPECT_EQ(back.width, 720);
    EXPECT_EQ(back.height, 1080);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(std::filesystem::exists(WindowState::PathIn(dir.string()) + ".tmp")) << "temporary file left behind";

    // Saving again over an existing file must replace the old value.
    st.fullscreen = false;
    ASSERT_TRUE(st.Save(dir.string()));
    EXPECT_FALSE(WindowState::Load(dir.string()).fullscreen);
    std::filesystem::remove_all(dir.parent_path());
}

TEST(WindowState, MissingFileOrFolderGivesTheDefaults) {
    const WindowState st = WindowState::Load("/nonexistent/vornfruit-config");
    EXPECT_EQ(st.width, 0);
    EXPECT_FALSE(st.fullscreen);
    EXPECT_EQ(WindowState::Load("").width, 0);
}

TEST(WindowState, UnwritableFolderIsLoggedNotFatal) {
    Harness h;
    WindowState st;
    st.width = 640;
    st.height = 960;
    // Linux does not let ordinary folders be created under /proc, even by root. The size is a
    // valid one, so the failure comes from the folder alone.
    EXPECT_FALSE(st.Save("/proc/vornfruit-cannot-write-here"));
    EXPECT_FALSE(h.ErrorLines().empty());
}

}  // namespace
