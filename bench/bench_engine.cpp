// Engine costs: one Engine::Frame over a screen-sized tree, and a preference
// store Save of one changed key (SQLite, synchronous=FULL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/UI.h"

namespace {

// Cheap per-frame work in both update hooks. Each FixedUpdate moves y through 0, -24, -48 and -72;
// the next step gives -96, which wraps to 0.
class Spinner : public Component {
public:
    float y = 0;

protected:
    void FixedUpdate() override {
        y -= 24;
        if (y < -72) y = 0;
        gameObject()->localPosition.y = y;
    }
    void Update() override { gameObject()->localScale.x = 1.0f + 0.001f * y; }
};

// About 300 objects and 100 components, three levels deep like a screen.
void BuildTree() {
    Engine& e = Engine::Instance();
    // The benchmark library may call the function several times to settle its iteration count, so
    // each call starts from an empty engine.
    e.Reset();
    GameObject* screen = e.CreateObject("screen");
    int components = 0;
    for (int panel = 0; panel < 20; ++panel) {
        GameObject* p = e.CreateObject("panel", screen);
        for (int item = 0; item < 14; ++item) {
            GameObject* o = e.CreateObject("item", p);
            // Items 0, 3, 6, 9 and 12 qualify, five per panel, so the 20 panels reach exactly 100
            // components. Objects total 1 + 20 + 280 = 301.
            if (components < 100 && item % 3 == 0) {
                o->AddComponent<Spinner>();
                ++components;
            }
        }
    }
    e.Frame(0.0f);  // run the Starts
}

void BM_EngineFrame(benchmark::State& state) {
    BuildTree();
    Engine& e = Engine::Instance();
    for (auto _ : state) {
        e.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
    e.Reset();
}
BENCHMARK(BM_EngineFrame);

void BM_StoreSaveOneKey(benchmark::State& state) {
    // The process id keeps benchmark processes running at the same time out of each other's
    // database.
    const auto dir = std::filesystem::temp_directory_path() / ("vf_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // Held in an inner scope so this reference to the store is released before the folder is
        // deleted.
        auto store = SqlitePreferenceStore::Open((dir / "prefs.sqlite").string());
        int64_t credit = 10000;
        for (auto _ : state) {
            // The counter makes each value new, from 10001 upwards, so every Save has a change to
            // write.
            store->SetString("Vorn_Credit", std::to_string(++credit));
            benchmark::DoNotOptimize(store->Save());
        }
    }
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSaveOneKey)->Unit(benchmark::kMicrosecond);

}  // namespace
