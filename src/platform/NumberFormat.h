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
// A double as the shortest text that reads back as the same value, as
// std::to_chars writes it ("10", "2.5", "1e+20"); the point is always '.'.
std::string Shortest(double value);
}  // namespace NumberFormat
