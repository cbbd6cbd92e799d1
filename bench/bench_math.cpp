// Slot math speed: the whole exact report (every weighted window through the
// game's evaluation, the counters' chain) and the Monte Carlo simulator of
// Get_Roll_Fin, at 1, 2 and all cores. Argument 0 means one worker per core.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "tools/math/SlotMath.h"

namespace {

int Workers(int64_t arg) {
    return arg > 0 ? static_cast<int>(arg) : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void BM_ExactReport(benchmark::State& state) {
    SlotMath::Parallel par;
    par.workers = Workers(state.range(0));
    double rtp = 0;
    for (auto _ : state) {
        const SlotMath::ExactReport r = SlotMath::ComputeExact(par);
        rtp = r.longRun.rtp;
        state.counters["windows"] = static_cast<double>(r.kinds[0].evaluations + r.kinds[1].evaluations);
    }
    benchmark::DoNotOptimize(rtp);
    state.SetLabel(std::to_string(par.workers) + " workers");
}
BENCHMARK(BM_ExactReport)->Arg(2)->Arg(0)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

void BM_Simulate(benchmark::State& state) {
    SlotMath::SimOptions opt;
    opt.par.workers = Workers(state.range(0));
    opt.spins = 16'000'000ull * opt.par.workers;
    opt.chunk = 1'000'000;
    const SlotMath::LongRun none;
    uint64_t spins = 0;
    for (auto _ : state) {
        const SlotMath::SimReport r = SlotMath::Simulate(opt, none);
        spins += r.spins;
        opt.seed += 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(spins));
    state.counters["per_worker"] =
        benchmark::Counter(static_cast<double>(spins) / opt.par.workers, benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(opt.par.workers) + " workers");
}
BENCHMARK(BM_Simulate)->Arg(1)->Arg(2)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
