// The window's size and full-screen state, remembered between runs in a
// small text file in the configuration folder (apart from the save data):
//   width=640
//   height=960
//   fullscreen=0
// Unknown lines and bad values are ignored, so an old or damaged file only
// costs the remembered size.
#pragma once

#include <string>
#include <string_view>

struct WindowState {
    int width = 0;  // 0: not known, use the default
    int height = 0;
    bool fullscreen = false;

    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 480;
    static constexpr int kMaxSide = 16384;

    static WindowState Parse(std::string_view text);
    std::string Format() const;

    static std::string PathIn(const std::string& configDir);
    // Missing or unreadable file: the defaults.
    static WindowState Load(const std::string& configDir);
    // Creates the folder if needed; writes a temporary file and renames it
    // over the old one, so a crash never leaves half a file.
    bool Save(const std::string& configDir) const;
};
