// Where the game's pictures are: --assets when given, else beside the
// executable (../share/vornfruit/assets, as installed), and the source tree
// only for a binary that sits in its build folder.
#pragma once

#include <string>
#include <vector>

namespace AssetFolder {

// Every picture the game ships, by file name ("btn_spin.svg", ...).
const std::vector<std::string>& Names();

// The folders to try, in order. exePath is the running binary.
std::vector<std::string> Candidates(const std::string& exePath, const std::string& given);

// A folder is complete when every picture the game ships is a regular file
// there; missing names the first one absent.
bool IsComplete(const std::string& dir, std::string* missing);

// The first complete candidate of the running binary, or "" with error set
// to one line naming every folder tried.
std::string Find(const std::string& given, std::string* error);

}  // namespace AssetFolder
