// Reads the #include lines of a source tree and reports every one that goes
// along a folder edge the table of allowed edges does not list.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layering {

// Folder -> the folders it may include.
using EdgeTable = std::map<std::string, std::set<std::string>>;

// Parses "folder: other other ..." lines; '#' starts a comment. Malformed
// lines are returned in `errors` as "line N: ...".
EdgeTable ParseTable(const std::string& text, std::vector<std::string>& errors);

struct Violation {
    std::string file;  // relative to the root, with '/'
    int line = 0;
    std::string message;

    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Checks every .h/.cpp/.inc under root/<each of dirs>. Quoted includes are
// resolved against root/src, root and the including file's folder; one that
// names no file of the tree (a generated file) is not a folder edge.
std::vector<Violation> Check(const std::filesystem::path& root, const std::vector<std::string>& dirs,
                             const EdgeTable& table);

}  // namespace layering
