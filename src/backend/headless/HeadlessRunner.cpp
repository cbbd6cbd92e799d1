// Headless front end: the shared loop with no events and nothing drawn.
#include "backend/headless/HeadlessRunner.h"

#include "backend/FrontEnd.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

int RunHeadless(const AppOptions& options, const std::function<void()>& bootGame) {
    // No desktop to show a page on: note the address instead of starting a browser.
    Device::SetOpenURLHandler([](const std::string& url) { Log::Info("headless: would open " + url); });
    bootGame();
    FrontEnd::Loop loop;
    const int64_t frames = options.frames;
    int64_t f = 0;
    while (frames < 0 || f < frames) {
        loop.Frame({}, options.headlessDt);
        ++f;
        if (Device::QuitRequested()) break;
    }
    Log::Info("headless run finished after " + std::to_string(f) + " frames");
    return 0;
}
