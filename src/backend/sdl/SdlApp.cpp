// The SDL desktop front end: window, frame loop, input, sound, and the
// offscreen runs for screenshots and scenario scripts.
#include "backend/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "backend/Scenario.h"
#include "backend/sdl/AppStateTracker.h"
#include "backend/sdl/Offscreen.h"
#include "backend/sdl/SceneRenderer.h"
#include "backend/sdl/SdlAudio.h"
#include "backend/sdl/SdlKeys.h"
#include "backend/sdl/SpriteCache.h"
#include "backend/sdl/WindowState.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"

namespace {

constexpr const char* kTitle = "Vorn Fruit";
constexpr const char* kWindowClass = "vornfruit";
// A long stall (a debugger, a dragged window) must not fast-forward the game.
constexpr double kMaxFrameSeconds = 0.1;
// While the picture stands still the game's logic still runs, this often,
// to notice the next change (a timer, an ad's countdown); input wakes it at once.
constexpr Uint32 kIdleWakeMs = 50;
// Frames the picture must repeat before the loop starts waiting.
constexpr int kFramesBeforeIdle = 2;

// Milliseconds since this process started (from the kernel's record of its
// start, so the time before main counts too); -1 when unknown.
long MillisecondsSinceLaunch() {
    std::FILE* f = std::fopen("/proc/self/stat", "re");
    if (!f) return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // Field 22 (start time in clock ticks since boot) counts from after the
    // command name's closing parenthesis, field 2.
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q) {
        if (*q == ' ' && ++field == 22) start = std::strtoull(q + 1, nullptr, 10);
    }
    timespec now{};
    if (field != 22 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    const double sinceBoot = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    return static_cast<long>((sinceBoot - static_cast<double>(start) / ticks) * 1000.0);
}

void NoDisplay(const std::string& why) {
    std::fprintf(stderr, "vornfruit: no display available (%s); use --headless to run without a window\n", why.c_str());
}

// True when the current OpenGL context draws on the CPU (Mesa's llvmpipe or
// softpipe, or another software rasteriser).
bool CurrentGlIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos || n.find("SWR") != std::string::npos;
}

// Asks a short-lived child whether OpenGL here is only a software
// rasteriser. In a child, because such a driver (with its compiler, more
// memory than the whole game) stays mapped once loaded, even after its
// window is gone. Called before SDL starts and before the game's threads.
bool OpenGlIsSoftwareOnly() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        char answer = '0';
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (w && SDL_GL_CreateContext(w)) answer = CurrentGlIsSoftware() ? '1' : '0';
        }
        (void)!::write(fds[1], &answer, 1);
        ::_exit(0);  // no exit handlers: they belong to the parent
    }
    ::close(fds[1]);
    char answer = '0';
    if (pid > 0) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 5000) == 1) (void)!::read(fds[0], &answer, 1);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(fds[0]);
    return answer == '1';
}

// Frames per second the display shows (60 when it does not say).
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

bool IsFullScreenToggle(const SDL_Keysym& key) {
    return key.sym == SDLK_F11 || ((key.mod & KMOD_ALT) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER));
}

void SetIcon(SDL_Window* window, const std::string& assetDir) {
    std::string error;
    if (SDL_Surface* icon = RasteriseSvg(assetDir + "/icon.svg", 128, 128, &error)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Default window: the full 640 x 960 when it fits the screen, else scaled
// down to 90 % of the usable height.
void DefaultSize(int& w, int& h) {
    w = static_cast<int>(kLogicalWidth);
    h = static_cast<int>(kLogicalHeight);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h * 9 / 10 < h) {
        h = std::max(WindowState::kMinHeight, usable.h * 9 / 10);
        w = h * 2 / 3;
    }
}

class App {
public:
    explicit App(const AppOptions& options) : options_(options) {}
    ~App() { Shutdown(); }

    int Run(const std::function<void()>& bootGame);

private:
    bool Start();
    bool CreateWindowAndRenderer(int w, int h, Uint32 flags);
    void Shutdown();
    void HandleEvent(const SDL_Event& e);
    void Push(FrontEndEvent::Type type, Vector2 position = {}) { events_.push_back({type, position, {}}); }
    void HandleWindowEvent(const SDL_WindowEvent& e);
    Vector2 WindowToLogical(float wx, float wy) const;
    void SetFullScreen(bool on);
    void RememberWindowedSize();

    const AppOptions& options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ttf_ = false;
    bool vsync_ = false;
    int refreshRate_ = 60;
    bool softwareGl_ = false;
    bool redraw_ = true;  // the window needs a fresh picture whatever the scene shows
    std::unique_ptr<SceneRenderer> scene_;
    DrawList list_;  // this frame's picture, painted only when it changed
    SdlAudio audio_;
    // Input of this frame, in logical units, for the shared loop.
    std::vector<FrontEndEvent> events_;
    FrontEnd::Loop loop_;
    WindowState state_;
    bool rememberFullscreen_ = false;
    AppStateTracker appState_;
    bool quit_ = false;
    bool neverSleep_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
};

bool App::Start() {
    // Window class and app name before the video system starts.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touch is handled as touch; the mouse events SDL makes from it would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    // Without either display variable SDL would only probe (noisily) and
    // fall back to an invisible driver.
    auto unset = [](const char* var) {
        const char* v = std::getenv(var);
        return !v || !*v;
    };
    if (unset("SDL_VIDEODRIVER") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    // SDL's software renderer draws a frame here in about a millisecond.
    // (No need to ask when the video driver has no screen; SDL says so below.)
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    const bool screenless =
        videoDriver && (std::strcmp(videoDriver, "dummy") == 0 || std::strcmp(videoDriver, "offscreen") == 0);
    softwareGl_ = options_.renderer == RendererChoice::Auto && !screenless && OpenGlIsSoftwareOnly();
    if (softwareGl_) Log::Info("OpenGL here is a software rasteriser; drawing with SDL's software renderer");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        NoDisplay(SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        NoDisplay(std::string("video driver \"") + driver + "\" has no screen");
        return false;
    }

    state_ = WindowState::Load(options_.configDir);
    int w = state_.width, h = state_.height;
    if (w <= 0 || h <= 0) DefaultSize(w, h);
    const bool fullscreen = options_.fullscreen || state_.fullscreen;
    state_.width = w;
    state_.height = h;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!CreateWindowAndRenderer(w, h, flags)) return false;
    // --fullscreen is for this run; only F11 changes what is remembered.
    rememberFullscreen_ = state_.fullscreen;
    state_.fullscreen = fullscreen;
    SDL_SetWindowMinimumSize(window_, WindowState::kMinWidth, WindowState::kMinHeight);
    SDL_StopTextInput();  // keys are shortcuts here, not typing: no input-method popups
    SetIcon(window_, options_.assetDir);

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    refreshRate_ = RefreshRate(window_);
    Log::Info(std::string("renderer ") + info.name + (vsync_ ? " with vsync" : " without vsync") + " at " +
              std::to_string(refreshRate_) + " Hz");

    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    } else {
        ttf_ = true;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, options_.assetDir);
    // Making the window and its renderer hides and shows it on some systems;
    // that is no trip to the background for the game.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return true;
}

bool App::CreateWindowAndRenderer(int w, int h, Uint32 flags) {
    // An OpenGL window from the start: the default renderer would otherwise
    // re-create the window, which costs a hide, a show and their waits.
    const char* driverHint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software =
        options_.renderer == RendererChoice::Software ||
        (options_.renderer == RendererChoice::Auto && driverHint && std::strcmp(driverHint, "software") == 0) ||
        (options_.renderer == RendererChoice::Auto && softwareGl_);
    if (!software) {
        window_ =
            SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags | SDL_WINDOW_OPENGL);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
            software = true;
        }
        if (software) {
            if (renderer_) SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // else SDL probes GL for the window surface
        window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window_ || !renderer_) {
        NoDisplay(SDL_GetError());
        return false;
    }
    return true;
}

void App::Shutdown() {
    audio_.Close();
    scene_.reset();
    if (ttf_) TTF_Quit();
    ttf_ = false;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

Vector2 App::WindowToLogical(float wx, float wy) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Window points to output pixels (they differ on HiDPI screens).
    const float px = wx * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float py = wy * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    return Viewport::Fit(ow, oh).ToLogical(px, py);
}

void App::RememberWindowedSize() {
    if (state_.fullscreen || appState_.minimised()) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= WindowState::kMinWidth && h >= WindowState::kMinHeight) {
        state_.width = w;
        state_.height = h;
    }
}

void App::SetFullScreen(bool on) {
    if (on) RememberWindowedSize();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    state_.fullscreen = on;
    rememberFullscreen_ = on;
    if (!on && state_.width > 0) SDL_SetWindowSize(window_, state_.width, state_.height);
}

void App::HandleWindowEvent(const SDL_WindowEvent& e) {
    const bool wasMinimised = appState_.minimised();
    appState_.OnWindowEvent(e.event);
    if (appState_.minimised() && !wasMinimised) Push(FrontEndEvent::Type::PointerCancel);
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) RememberWindowedSize();
    // The window system may have lost what was shown (exposed, resized, moved to another display).
    redraw_ = true;
    if (e.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || e.event == SDL_WINDOWEVENT_MOVED)
        refreshRate_ = RefreshRate(window_);
}

void App::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone with the device: start the caches afresh.
            Log::Info("render device reset; redrawing every sprite and text");
            scene_ = std::make_unique<SceneRenderer>(renderer_, options_.assetDir);
            redraw_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Push(FrontEndEvent::Type::PointerDown,
                     WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Push(FrontEndEvent::Type::PointerUp,
                     WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            // One finger at a time, as the UI has one pressed button.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const Vector2 p =
                WindowToLogical(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Push(FrontEndEvent::Type::PointerDown, p);
            } else if (e.type == SDL_FINGERUP && fingerDown_ && e.tfinger.fingerId == finger_) {
                fingerDown_ = false;
                Push(FrontEndEvent::Type::PointerUp, p);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (IsFullScreenToggle(e.key.keysym)) {
                SetFullScreen(!state_.fullscreen);
            } else if (const char* key = ShortcutKey(e.key.keysym)) {
                events_.push_back({FrontEndEvent::Type::Key, {}, key});
            }
            break;
        default:
            break;
    }
}

int App::Run(const std::function<void()>& bootGame) {
    if (!Start()) return 2;
    bootGame();

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    int64_t frames = 0;
    uint64_t shown = 0;  // fingerprint of the picture on screen
    int still = 0;       // frames in a row that would have drawn it again
    while (!quit_ && !Device::QuitRequested()) {
        SDL_Event e;
        if (appState_.minimised() || still >= kFramesBeforeIdle) {
            // Nothing to show, or nothing changing: sleep until input or the
            // next look at the game. The fixed steps catch up on the time
            // that passed (each frame's share is capped).
            if (SDL_WaitEventTimeout(&e, static_cast<int>(kIdleWakeMs))) HandleEvent(e);
        }
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (quit_ || Device::QuitRequested()) break;

        const uint64_t now = SDL_GetPerformanceCounter();
        const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, kMaxFrameSeconds);
        last = now;
        loop_.Frame(events_, dt);
        events_.clear();
        audio_.Sync();
        if (Device::NeverSleep() != neverSleep_) {
            neverSleep_ = Device::NeverSleep();
            neverSleep_ ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }
        ++frames;
        if (options_.frames >= 0 && frames >= options_.frames) break;
        if (appState_.minimised()) continue;

        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        FrontEnd::Draw(list_);
        const uint64_t picture = SceneRenderer::Fingerprint(list_, ow, oh);
        if (picture == shown && !redraw_) {
            ++still;
            continue;
        }
        still = 0;
        shown = picture;
        redraw_ = false;
        scene_->Render(list_, ow, oh);
        SDL_RenderPresent(renderer_);
        if (frames == 1) {
            Log::Info("first frame presented " + std::to_string(MillisecondsSinceLaunch()) + " ms after launch");
            // Sound is not needed for the first picture; the device can take a while.
            audio_.Open();
        }
        if (!vsync_) {
            // No vsync to pace us: no more frames than the display shows.
            const double period = 1.0 / refreshRate_;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        }
    }
    Log::Info("window closed after " + std::to_string(frames) + " frames");
    RememberWindowedSize();
    WindowState remembered = state_;
    remembered.fullscreen = rememberFullscreen_;
    remembered.Save(options_.configDir);
    PlayerPrefs::Save();
    return 0;
}

// --screenshot and --script: fixed frame time, software rendering into a
// picture, no window, no sound.
int RunOffscreen(const AppOptions& options, const std::function<void()>& bootGame) {
    // No desktop behind a picture: note the address instead of starting a browser.
    Device::SetOpenURLHandler([](const std::string& url) { Log::Info("offscreen: would open " + url); });
    Scenario scenario;
    if (!options.script.empty()) {
        std::string error;
        if (!Scenario::Load(options.script, scenario, &error)) {
            std::fprintf(stderr, "vornfruit: %s\n", error.c_str());
            return 2;
        }
    }
    OffscreenRenderer target(static_cast<int>(kLogicalWidth), static_cast<int>(kLogicalHeight), options.assetDir);
    if (!target.ok()) {
        std::fprintf(stderr, "vornfruit: %s\n", target.error().c_str());
        return 2;
    }
    bootGame();

    int failures = 0;
    PointerRouter pointer;
    ScenarioRunner::Hooks hooks;
    hooks.screenshot = [&](const std::string& path) { return target.SavePng(path); };
    hooks.click = [&](Vector2 p) {
        pointer.Down(p);
        pointer.Up(p);
    };
    ScenarioRunner runner(std::move(scenario), hooks);
    const bool scripted = !options.script.empty();
    bool screenshotDue = !options.screenshot.empty();

    // Scripted clicks act at their step's time, as the test harness presses.
    FrontEnd::Loop loop(std::numeric_limits<double>::infinity());
    const float dt = options.headlessDt > 0 ? options.headlessDt : 1.0f / 60.0f;
    double time = 0;
    int64_t frames = 0;
    for (;;) {
        if (scripted) runner.Step(static_cast<float>(time), frames);
        if (screenshotDue && frames >= options.screenshotFrame) {
            if (!target.SavePng(options.screenshot)) ++failures;
            screenshotDue = false;
        }
        if (Device::QuitRequested()) break;
        if (!screenshotDue && (!scripted || runner.Finished())) break;
        if (options.frames >= 0 && frames >= options.frames) {
            if (scripted && !runner.Finished()) {
                Log::Error("scenario: stopped by --frames after " + std::to_string(frames) + " frames, " +
                           std::to_string(runner.StepsRun()) + " step(s) run");
                ++failures;
            }
            break;
        }
        loop.Frame({}, dt);
        time += dt;
        ++frames;
    }
    failures += runner.Failures();
    if (scripted) {
        Log::Info("scenario: " + std::to_string(runner.StepsRun()) + " step(s) run, " +
                  std::to_string(runner.Failures()) + " failed, " + std::to_string(frames) + " frames");
    }
    PlayerPrefs::Save();
    return failures > 0 ? 1 : 0;
}

}  // namespace

int RunSdl(const AppOptions& options, const std::function<void()>& bootGame) {
    if (!options.screenshot.empty() || !options.script.empty()) return RunOffscreen(options, bootGame);
    App app(options);
    return app.Run(bootGame);
}
