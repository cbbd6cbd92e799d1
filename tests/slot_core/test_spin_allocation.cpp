// A spin allocates nothing: the generator and the evaluation work on the
// static arrays in place. Counted with a replacement of the global operator
// new for this test binary (one per program; reuse this counter elsewhere).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/Random.h"
#include "slot_core/Vorn_Data.h"

namespace {
thread_local long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(SpinAllocation, GetRollFinAllocatesNothingOnAnyPath) {
    Random::ClearScript();
    Random::Seed(77);
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 80;
    Vorn_Data::Get_Roll_Fin();  // warm up the thread's engine
    const long before = g_allocations;
    for (int spin = 0; spin < 20000; ++spin) Vorn_Data::Get_Roll_Fin();
    EXPECT_EQ(g_allocations - before, 0) << "allocations during 20000 spins";
    Vorn_Data::Reset();
}

}  // namespace
