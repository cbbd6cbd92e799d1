// Headless front end.
#include "backend/headless/HeadlessRunner.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

int RunHeadless(const AppOptions& options, const std::function<void()>& bootGame) {
    // No desktop to show a page on: note the address instead of starting a browser.
    Device::SetOpenURLHandler([](const std::string& url) { Log::Info("headless: would open " + url); });
    bootGame();
    Engine& engine = Engine::Instance();
    const int64_t frames = options.frames;
    int64_t f = 0;
    while (frames < 0 || f < frames) {
        engine.Frame(options.headlessDt);
        ++f;
        if (Device::QuitRequested()) break;
    }
    Log::Info("headless run finished after " + std::to_string(f) + " frames");
    return 0;
}
