// The game's keyboard shortcuts as data: which buttons each key stands for
// (routed by platform/KeyRouting, which this table is installed into). The
// README and the pay table list the table.
#pragma once

#include <string>
#include <vector>

#include "platform/KeyRouting.h"

namespace Shortcuts {

const std::vector<Shortcut>& Table();

// The table as a player reads it: keys next to each other in the table that
// do the same thing share a line ("1 / 2 / 3").
struct Line {
    std::string keys;
    const char* zh;
    const char* en;
};
std::vector<Line> Lines();

}  // namespace Shortcuts
