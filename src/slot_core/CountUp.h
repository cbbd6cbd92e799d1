// One step of a decimal count-up, as the table's credit count and the compare
// game's stake counts make them once per frame: rows are tried top to bottom,
// each at most once, each against what the rows above have left.
#pragma once

#include <cstdint>
#include <span>

#include "slot_core/Settings.h"

struct CountRow {
    int64_t above;  // the row applies while more than this is left
    int64_t step;
};

// Takes one step's worth out of remaining and returns how much it took.
constexpr int64_t CountStep(std::span<const CountRow> rows, int64_t& remaining) {
    int64_t moved = 0;
    for (const CountRow& row : rows) {
        if (remaining > row.above) {
            remaining -= row.step;
            moved += row.step;
        }
    }
    return moved;
}

// The whole of remaining in one step, for a player who asked for no motion.
constexpr int64_t CountAll(int64_t& remaining) {
    const int64_t all = remaining;
    remaining = 0;
    return all;
}

// This frame's step of a count: the whole of it under reduced motion.
inline int64_t CountFrame(std::span<const CountRow> rows, int64_t& remaining) {
    return Settings::Current().reducedMotion ? CountAll(remaining) : CountStep(rows, remaining);
}
