// Remembered window size and full-screen state.
#include "backend/sdl/WindowState.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/Log.h"

namespace {

// Reads and writes the window settings as key=value text. Load reads the file and hands it to
// Parse, which starts from the defaults and takes over only values that pass its checks; Save
// writes the text from Format beside the real file and then renames it into place. Failures cost
// only the remembered state: Load returns defaults and Save logs and returns false. Numbers must
// fill the whole value, so "640px" is refused.
bool ParseInt(std::string_view s, int& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Also strips a trailing carriage return, so files with Windows line ends parse. The result points
// into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Creates each parent in turn, then the folder itself: "/cfg/game" tries "/cfg" and then
// "/cfg/game". One that already exists is no error.
bool MakeDirs(const std::string& dir) {
    for (size_t pos = 1; pos != std::string::npos;) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

WindowState WindowState::Parse(std::string_view text) {
    WindowState st;
    int w = 0, h = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        const size_t eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        int v = 0;
        if (!ParseInt(value, v)) continue;
        if (key == "width") w = v;
        if (key == "height") h = v;
        if (key == "fullscreen" && (v == 0 || v == 1)) st.fullscreen = v == 1;
    }
    // A size is only worth keeping whole and sane.
    if (w >= kMinWidth && h >= kMinHeight && w <= kMaxSide && h <= kMaxSide) {
        // Width and height are taken together or not at all: a file with width=640 and no height
        // leaves both at 0.
        st.width = w;
        st.height = h;
    }
    return st;
}

std::string WindowState::Format() const {
    std::ostringstream out;
    out << "# Vorn Fruit window\n";
    // An unknown size is left out, so parsing the text again gives 0 x 0, the default.
    if (width > 0 && height > 0) out << "width=" << width << "\nheight=" << height << "\n";
    out << "fullscreen=" << (fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::string WindowState::PathIn(const std::string& configDir) {
    return configDir + "/window.conf";
}

WindowState WindowState::Load(const std::string& configDir) {
    if (configDir.empty()) return {};
    // "e": close-on-exec, like every file the game opens.
    std::FILE* in = std::fopen(PathIn(configDir).c_str(), "rbe");
    if (!in) return {};
    std::string text;
    char buf[4096];
    size_t n = 0;
    // A few lines; anything past 64 KiB is not a window state.
    while (text.size() < 65536 && (n = std::fread(buf, 1, sizeof buf, in)) > 0) text.append(buf, n);
    std::fclose(in);
    return Parse(text);
}

bool WindowState::Save(const std::string& configDir) const {
    if (configDir.empty()) return false;
    if (!MakeDirs(configDir)) {
        Log::Error("cannot create " + configDir + "; the window size is not remembered");
        return false;
    }
    const std::string path = PathIn(configDir);
    const std::string tmp = path + ".tmp";
    {
        std::FILE* out = std::fopen(tmp.c_str(), "wbe");
        const std::string text = Format();
        const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // Buffered data may reach the disk only on closing, so a full disk can show up here first.
        // The close is separate from the write test so that it also happens after a short write.
        const bool closed = out && std::fclose(out) == 0;
        if (!written || !closed) {
            Log::Error("cannot write " + tmp + "; the window size is not remembered");
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot replace " + path + "; the window size is not remembered");
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
