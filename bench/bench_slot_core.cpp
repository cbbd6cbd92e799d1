// Slot core speed: one whole spin (draws, interventions, evaluation, counters),
// and the evaluation alone on prepared windows (the three-step one and the
// one pass of the spin), the pay table's exact figures and a spin's history
// entry, single thread.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "slot_core/MachineReturn.h"
#include "slot_core/SpinEvaluation.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"

namespace {

void BM_Get_Roll_Fin(benchmark::State& state) {
    Random::Seed(12345);
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 80;
    int64_t won = 0;
    for (auto _ : state) {
        Vorn_Data::Get_Roll_Fin();
        won += Vorn_Data::WinScore;
    }
    benchmark::DoNotOptimize(won);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("spins");
}
BENCHMARK(BM_Get_Roll_Fin);

// Check_Line, Check_RollNum and Get_WinScore on windows drawn beforehand.
void BM_EvaluateWindow(benchmark::State& state) {
    Random::Seed(777);
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 80;
    std::vector<std::array<int32_t, 9>> windows(4096);
    for (auto& w : windows) {
        Vorn_Data::Get_Normal_Fin(Vorn_Data::FinList_M1);
        w = Vorn_Data::Roll_Frame;
    }
    size_t i = 0;
    int64_t won = 0;
    for (auto _ : state) {
        Vorn_Data::Roll_Frame = windows[i++ & 4095];
        Vorn_Data::Check_Line();
        Vorn_Data::Check_RollNum();
        Vorn_Data::Get_WinScore();
        won += Vorn_Data::WinScore;
    }
    benchmark::DoNotOptimize(won);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateWindow);

// The one-pass evaluation Get_Roll_Fin uses, on the same windows.
void BM_EvaluateWindowOnePass(benchmark::State& state) {
    Random::Seed(777);
    Vorn_Data::Reset();
    std::vector<std::array<uint32_t, 3>> windows(4096);
    for (auto& w : windows) {
        Vorn_Data::Get_Normal_Fin(Vorn_Data::FinList_M1);
        const auto& f = Vorn_Data::Roll_Frame;
        for (int r = 0; r < 3; ++r) w[r] = SpinEvaluation::RowOf(f[3 * r], f[3 * r + 1], f[3 * r + 2]);
    }
    size_t i = 0;
    int64_t won = 0;
    for (auto _ : state) {
        const auto& w = windows[i++ & 4095];
        won += SpinEvaluation::EvaluateRows(w[0], w[1], w[2], 80).score;
    }
    benchmark::DoNotOptimize(won);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateWindowOnePass);

// The draw alone, for the share of a spin's ten or so draws.
void BM_RandomRange(benchmark::State& state) {
    Random::Seed(99);
    int sum = 0;
    for (auto _ : state) sum += Random::Range(0, 51);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRange);

// The pay table's exact return and hit frequency, worked out from scratch
// (the game keeps the result after the first call).
void BM_MachineReturn(benchmark::State& state) {
    double rtp = 0;
    for (auto _ : state) rtp += MachineReturn::Compute().rtp;
    benchmark::DoNotOptimize(rtp);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MachineReturn)->Unit(benchmark::kMillisecond);

// What a spin adds to the commit that takes its bet: the entry, the window of
// the last 100 and the figures, encoded into the store (memory here).
void BM_SpinHistoryRecord(benchmark::State& state) {
    PlayerPrefs::Use(std::make_shared<MemoryPreferenceStore>());
    SpinHistory::Reset();
    Random::Seed(5);
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 80;
    for (auto _ : state) {
        Vorn_Data::Get_Roll_Fin();
        SpinHistory::RecordSpin(10000);
    }
    state.SetItemsProcessed(state.iterations());
    SpinHistory::Reset();
    PlayerPrefs::Use(nullptr);
}
BENCHMARK(BM_SpinHistoryRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
