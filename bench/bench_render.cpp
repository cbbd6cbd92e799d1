// Rendering cost of the SDL front end: CPU time per frame of the slot table
// mid-spin (reels scrolling, lamps running, texts changing) drawn by the
// software renderer at 640 x 960 and at 1280 x 1920, with the game's own
// frame included and alone for comparison; the process's resident memory
// after a minute of auto-play with rendering; and the time from launching the
// game to its first rendered picture through the offscreen path.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backend/sdl/Offscreen.h"
#include "content/CompareTemplate.h"
#include "content/LobbyTemplate.h"
#include "content/TableTemplates.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::string AssetDir() {
    return VF_ASSET_DIR_BUILD;
}

bool Press(const char* name) {
    Button* b = UIInput::FindButton(name);
    return b && b->interactable && UIInput::Press(b);
}

// A fresh table with its reels spinning.
void OpenSpinningTable() {
    Engine::Instance().Reset();
    AdSdkHost::Reset();
    Vorn_Data::Reset();
    GsData::Reset();
    Log::SetQuiet(true);
    PlayerPrefs::Use(std::make_shared<MemoryPreferenceStore>());
    Random::Seed(4242);
    RegisterTableTemplates();
    RegisterLobbyTemplates();
    RegisterCompareTemplates();
    Templates::Instantiate("tamsel/Prefabs/Tasmel_UI");
    for (int i = 0; i < 30; ++i) Engine::Instance().Frame(kDt);
    Press("BTN_Spin");
    for (int i = 0; i < 10; ++i) Engine::Instance().Frame(kDt);
}

// One game frame that keeps the reels turning: a finished spin is taken (or
// its offer declined) and the next one started, with coins topped up.
void SpinningFrame() {
    if (Vorn_Data::MyCoins < 100000) Vorn_Data::MyCoins = 1000000;
    Press("Btn_Close");
    Press("BTN_AddSCore");
    Press("BTN_Spin");
    Engine::Instance().Frame(kDt);
}

// The table mid-spin, drawn at the benchmark's width (height 1.5 x width)
// with its sprite and text caches warm; null, and the benchmark skipped, when
// no renderer can be made.
std::unique_ptr<OffscreenRenderer> WarmSpinningTable(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    OpenSpinningTable();
    auto target = std::make_unique<OffscreenRenderer>(w, w * 3 / 2, AssetDir());
    if (!target->ok()) {
        state.SkipWithError(target->error().c_str());
        return nullptr;
    }
    for (int i = 0; i < 30; ++i) {
        SpinningFrame();
        target->Render();
    }
    return target;
}

void BM_TableMidSpin_FrameAndRender(benchmark::State& state) {
    const auto target = WarmSpinningTable(state);
    if (!target) return;
    const uint64_t rasters = target->scene().sprites().Rasterisations();
    for (auto _ : state) {
        SpinningFrame();
        target->Render();
    }
    const auto& stats = target->scene().LastFrameStats();
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
    state.counters["svg_rasters_per_frame"] = benchmark::Counter(
        static_cast<double>(target->scene().sprites().Rasterisations() - rasters), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
    Engine::Instance().Reset();
    AdSdkHost::Reset();
}
BENCHMARK(BM_TableMidSpin_FrameAndRender)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_TableMidSpin_RenderOnly(benchmark::State& state) {
    const auto target = WarmSpinningTable(state);
    if (!target) return;
    for (auto _ : state) {
        // The scene moves on outside the timed part, so each render draws a
        // new picture.
        state.PauseTiming();
        SpinningFrame();
        state.ResumeTiming();
        target->Render();
    }
    state.SetItemsProcessed(state.iterations());
    Engine::Instance().Reset();
    AdSdkHost::Reset();
}
BENCHMARK(BM_TableMidSpin_RenderOnly)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_TableMidSpin_GameFrameOnly(benchmark::State& state) {
    OpenSpinningTable();
    for (auto _ : state) SpinningFrame();
    state.SetItemsProcessed(state.iterations());
    Engine::Instance().Reset();
    AdSdkHost::Reset();
}
BENCHMARK(BM_TableMidSpin_GameFrameOnly)->Unit(benchmark::kMicrosecond);

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// A minute of auto-play at 60 frames a second, each frame rendered at
// 640 x 960: resident memory afterwards, and how much it grew over the
// second half (a leak in the caches would show there).
void BM_AutoPlayMinute_Memory(benchmark::State& state) {
    for (auto _ : state) {
        OpenSpinningTable();
        OffscreenRenderer target(640, 960, AssetDir());
        if (!target.ok()) {
            state.SkipWithError(target.error().c_str());
            return;
        }
        Press("BTN_AutoPlay");
        long half = 0;
        for (int f = 0; f < 60 * 60; ++f) {
            if (Vorn_Data::MyCoins < 100000) Vorn_Data::MyCoins = 1000000;
            Press("Btn_Close");
            Engine::Instance().Frame(kDt);
            target.Render();
            if (f == 30 * 60) half = ResidentKiB();
        }
        const long end = ResidentKiB();
        state.counters["rss_MiB"] = static_cast<double>(end) / 1024.0;
        state.counters["growth_2nd_half_KiB"] = static_cast<double>(end - half);
        state.counters["cached_textures"] = static_cast<double>(target.scene().sprites().TextureCount());
        state.counters["cached_lines"] = static_cast<double>(target.scene().texts().CachedLines());
        Engine::Instance().Reset();
        AdSdkHost::Reset();
    }
}
BENCHMARK(BM_AutoPlayMinute_Memory)->Iterations(1)->Unit(benchmark::kSecond);

// The game executable next to this benchmark in the build folder.
std::string GameExe() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path() / "vornfruit").string();
}

// Launch to exit of `vornfruit --screenshot FILE --screenshot-frame 1`: start
// up, boot the game, run one frame, draw it and write the PNG. An upper bound
// for launch-to-first-frame without a display (a window adds the display's
// own set-up, measured by the game's "first frame presented" log line).
void BM_LaunchToFirstPicture_Offscreen(benchmark::State& state) {
    const std::string exe = GameExe();
    if (exe.empty() || !std::filesystem::exists(exe)) {
        state.SkipWithError("vornfruit is not built next to this benchmark");
        return;
    }
    const std::string dir = std::filesystem::temp_directory_path() / ("vf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string data = dir + "/data", shot = dir + "/first.png";
            const char* argv[] = {exe.c_str(),  "--data-dir",         data.c_str(), "--screenshot",
                                  shot.c_str(), "--screenshot-frame", "1",          nullptr};
            std::freopen("/dev/null", "w", stderr);
            ::execv(exe.c_str(), const_cast<char* const*>(argv));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstPicture_Offscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
