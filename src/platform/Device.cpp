// Device implementation.
#include "platform/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/Log.h"

// Holds the application's settings in plain process-wide variables, works out the user's language
// and opens web addresses. The setters for resolution and sleep only record a request, which other
// code reads back through the getters. Language() runs the override or the locale variables
// through ParseLanguage, afresh on each call. OpenURL checks the address first, then gives it to
// the installed handler or starts xdg-open. Only the quit flag is atomic, so the other settings
// must not be changed while another thread uses them.
extern char** environ;

namespace {
std::string g_override;
int g_width = 640, g_height = 960;
bool g_fullScreen = false;
bool g_neverSleep = false;
std::atomic<bool> g_quit{false};
std::function<void(const std::string&)> g_openHandler;

std::string LocaleTag() {
    if (!g_override.empty()) return g_override;
    // The first variable that is set and not empty wins, so LC_ALL overrides LANG; an empty one
    // counts as unset.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "";
}
}  // namespace

// Drops the encoding or modifier and evens out the separator: "zh-Hant.UTF-8" becomes "zh_Hant",
// whose rest is "Hant". Matching is case-sensitive.
SystemLanguage Device::ParseLanguage(const std::string& tag) {
    std::string t = tag.substr(0, tag.find_first_of(".@"));
    for (char& ch : t) {
        if (ch == '-') ch = '_';
    }
    if (t.rfind("zh", 0) == 0) {
        // Skips "zh" and its separator. The size test matters because substr(3) throws on the
        // two-character tag "zh".
        const std::string rest = t.size() > 2 ? t.substr(3) : "";
        if (rest == "TW" || rest == "HK" || rest == "MO" || rest == "Hant" || rest.rfind("Hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        if (rest == "CN" || rest == "SG" || rest == "Hans" || rest.rfind("Hans", 0) == 0)
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    if (t.rfind("en", 0) == 0) return SystemLanguage::English;
    return SystemLanguage::Other;
}

SystemLanguage Device::Language() {
    return ParseLanguage(LocaleTag());
}
void Device::SetLanguageOverride(const std::string& tag) {
    g_override = tag;
}

void Device::SetResolution(int width, int height, bool fullScreen) {
    g_width = width;
    g_height = height;
    g_fullScreen = fullScreen;
}
int Device::RequestedWidth() {
    return g_width;
}
int Device::RequestedHeight() {
    return g_height;
}
bool Device::RequestedFullScreen() {
    return g_fullScreen;
}

void Device::SetNeverSleep(bool neverSleep) {
    g_neverSleep = neverSleep;
}
bool Device::NeverSleep() {
    return g_neverSleep;
}

bool Device::OpenURL(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // This check precedes the handler, so a handler receives only addresses that passed it.
    if (!web || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
        Log::Error("OpenURL: refused address \"" + url + "\"");
        return false;
    }
    if (g_openHandler) {
        g_openHandler(url);
        return true;
    }
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // The browser gets no descriptor of ours, whatever was opened without
    // close-on-exec by a library.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#ifdef __GLIBC__
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno. Success
    // means only that the program was started.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(std::string("OpenURL: could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap it in the background so no zombie is left.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void Device::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    g_openHandler = std::move(handler);
}

void Device::Quit() {
    g_quit = true;
}
bool Device::QuitRequested() {
    return g_quit;
}

// These values repeat the initial ones at the top; change both together.
void Device::Reset() {
    g_override.clear();
    g_width = 640;
    g_height = 960;
    g_fullScreen = false;
    g_neverSleep = false;
    g_quit = false;
    g_openHandler = nullptr;
}
