// Coin sums that stop at the 64-bit limits instead of wrapping round: a
// balance that can only grow must never come back negative.
#pragma once

#include <cstdint>
#include <limits>

constexpr int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
