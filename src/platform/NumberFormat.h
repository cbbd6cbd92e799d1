// Number display helpers.
#pragma once

#include <cstdint>
#include <string>

namespace NumberFormat {
// The "0,0" pattern: digits grouped in threes with commas, at least two
// digits (5 -> "05", 1234 -> "1,234", -5 -> "-05").
std::string Grouped(int64_t value);
// Plain decimal digits, no grouping.
std::string Plain(int64_t value);
}  // namespace NumberFormat
