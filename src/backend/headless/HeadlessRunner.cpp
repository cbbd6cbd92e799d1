// Headless front end.
#include "backend/headless/HeadlessRunner.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

int RunHeadless(const AppOptions& options, const std::function<void()>& bootGame) {
    bootGame();
    Engine& engine = Engine::Instance();
    const int64_t frames = options.frames;
    for (int64_t f = 0; frames < 0 || f < frames; ++f) {
        engine.Frame(options.headlessDt);
        if (Device::QuitRequested()) break;
    }
    Log::Info("headless run finished after " + std::to_string(engine.frameCount()) + " frames");
    return 0;
}
