// The desktop entry and icon that `cmake --install` puts in place: the entry
// passes desktop-file-validate, names the window class the game's window
// really has, and the icon is the game's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "sdl/SdlTestUtil.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> Entries(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && line[0] != '#' && line[0] != '[') out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

const std::string kDesktop = std::string(VF_SOURCE_DIR) + "/packaging/vornfruit.desktop";

TEST(Packaging, DesktopEntryPassesTheValidator) {
    if (!std::filesystem::exists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate not installed";
    const RunResult r = RunProgram({"/usr/bin/desktop-file-validate", kDesktop});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "warnings or hints from the validator";
}

TEST(Packaging, DesktopEntryMatchesTheWindowAndTheIcon) {
    const auto e = Entries(Read(kDesktop));
    // The SDL front end sets this class on its window (SDL_VIDEO_X11_WMCLASS).
    EXPECT_EQ(e.at("StartupWMClass"), "vornfruit");
    EXPECT_EQ(e.at("Exec"), "vornfruit");
    EXPECT_EQ(e.at("Icon"), "vornfruit");
    const std::string icon = Read(std::string(VF_SOURCE_DIR) + "/packaging/vornfruit.svg");
    ASSERT_FALSE(icon.empty());
    EXPECT_EQ(icon, Read(std::string(VF_SOURCE_DIR) + "/assets/icon.svg"))
        << "packaging/vornfruit.svg is not the game's icon";
}

}  // namespace
