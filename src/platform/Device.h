// The device and application: language, requested resolution, keep-awake,
// opening a web address, quitting.
#pragma once

#include <functional>
#include <string>

enum class SystemLanguage { Chinese, ChineseTraditional, ChineseSimplified, English, Other };

class Device {
public:
    // From the process locale (LC_ALL, LC_MESSAGES, LANG), unless overridden.
    static SystemLanguage Language();
    // Locale-style tag ("zh_TW", "zh_CN", "zh", "en_US"); "" clears it.
    static void SetLanguageOverride(const std::string& tag);
    static SystemLanguage ParseLanguage(const std::string& localeTag);

    static void SetResolution(int width, int height, bool fullScreen);
    static int RequestedWidth();
    static int RequestedHeight();
    static bool RequestedFullScreen();

    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();

    // Opens an http(s) address in the desktop's browser: xdg-open spawned with
    // an argument vector, never through a shell. Anything else is refused.
    static bool OpenURL(const std::string& url);
    // Tests (and headless runs) route OpenURL here instead of spawning.
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);

    static void Quit();
    static bool QuitRequested();

    static void Reset();
};
