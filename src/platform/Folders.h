// Folders the game keeps its files in.
#pragma once

#include <string>

namespace Folders {

// The game's folder of one XDG kind: $<xdgVar>/vornfruit when that is an
// absolute path, else <home>/<fallback>/vornfruit, where home is $HOME when
// absolute, else the account's home from the password database. "" when there
// is no home at all: the save never goes under the working folder.
std::string UserFolder(const char* xdgVar, const char* fallback);

// Creates dir and any missing parents, each made user-only (0700). A folder
// that already exists is left exactly as it is (a folder given on the command
// line may be shared: never chmod it, nor anything a link points to). False
// when it cannot be made or is not a folder.
bool MakeUserOnly(const std::string& dir);

// A warning when the existing folder dir lets other users in, else "".
std::string OpenToOthers(const std::string& dir);

}  // namespace Folders
