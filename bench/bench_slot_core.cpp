// Slot core speed: one whole spin (draws, interventions, evaluation, counters),
// and the evaluation alone on prepared windows, single thread.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/Random.h"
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

// The draw alone, for the share of a spin's ten or so draws.
void BM_RandomRange(benchmark::State& state) {
    Random::Seed(99);
    int sum = 0;
    for (auto _ : state) sum += Random::Range(0, 51);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRange);

}  // namespace
