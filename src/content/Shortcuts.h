// The game's keyboard shortcuts as data: which buttons each key stands for
// (routed by platform/KeyRouting, which this table is installed into). The
// README and the pay table list the table.
#pragma once

#include <vector>

#include "platform/KeyRouting.h"

namespace Shortcuts {

const std::vector<Shortcut>& Table();

}  // namespace Shortcuts
