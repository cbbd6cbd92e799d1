// Folders the game keeps its files in.
#pragma once

#include <string>

namespace Folders {
// Creates dir and any missing parents; dir itself ends up user-only (0700),
// tightened if it already existed with looser rights. False when it cannot
// be made or is not a folder.
bool MakeUserOnly(const std::string& dir);
}  // namespace Folders
