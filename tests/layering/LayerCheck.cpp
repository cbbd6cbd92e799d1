// The include reader behind the layering test.
#include "layering/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layering {
namespace {

// Turns a text table of folder edges and a source tree into a sorted list of includes that break
// the table. ParseTable builds the table. Check gathers the files, finds the deepest listed folder
// of each, resolves its includes to files and looks up the folder they lead to. Folders are
// matched as text, so paths must first be made relative to the root with '/' separators.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    // A blank string has to leave here: substr would throw if given npos as its start.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// The deepest folder of the table that holds `rel` ("" when none does).
std::string FolderOf(const std::string& rel, const EdgeTable& table) {
    std::string best;
    for (const auto& [folder, allowed] : table) {
        // The added slash keeps src/table from claiming a file in src/tablet. The longest match
        // wins, so a nested folder can have its own entry.
        if (rel.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > best.size()) best = folder;
    }
    return best;
}

std::string Relative(const fs::path& file, const fs::path& root) {
    return fs::relative(file, root).generic_string();
}

}  // namespace

EdgeTable ParseTable(const std::string& text, std::vector<std::string>& errors) {
    EdgeTable table;
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        // With no '#' in the line, find gives npos and substr takes the whole line.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || Trim(line.substr(0, colon)).empty()) {
            errors.push_back("line " + std::to_string(n) + ": expected 'folder: folders...'");
            continue;
        }
        const std::string folder = Trim(line.substr(0, colon));
        // A repeated folder is reported, but its edges are still merged into the first entry.
        if (table.count(folder)) errors.push_back("line " + std::to_string(n) + ": " + folder + " listed twice");
        // Creates the entry even when nothing follows the colon, so such a folder is known and may
        // include no other.
        std::set<std::string>& allowed = table[folder];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string to; rest >> to;) allowed.insert(to);
    }
    return table;
}

std::vector<Violation> Check(const fs::path& root, const std::vector<std::string>& dirs, const EdgeTable& table) {
    // Group 1 is the opening delimiter and group 2 the name. Spaces before and after the '#' are
    // accepted.
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Violation> out;
    std::vector<fs::path> files;
    for (const std::string& dir : dirs) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = Relative(file, root);
        const std::string from = FolderOf(rel, table);
        if (from.empty()) {
            out.push_back({rel, 1, "in no folder of the layering table"});
            continue;
        }
        const std::set<std::string>& allowed = table.at(from);
        std::ifstream in(file);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string name = m[2];
            std::string to;
            if (m[1] == "<") {
                // The two platforms' own headers are folders of their own.
                if (name.rfind("SDL", 0) == 0)
                    to = "<SDL>";
                else if (name.rfind("emscripten", 0) == 0)
                    to = "<emscripten>";
                else
                    continue;
            } else {
                fs::path target;
                // The first base that holds the file wins, so a header under src hides one of the
                // same name beside the including file.
                for (const fs::path& base : {root / "src", root, file.parent_path()}) {
                    if (fs::is_regular_file(base / name)) {
                        // Resolves the ".." parts: "../table/Table.h" included from src/slot_core
                        // becomes a path in src/table. The root is made canonical below too, so
                        // that the two can be compared.
                        target = fs::weakly_canonical(base / name);
                        break;
                    }
                }
                if (target.empty()) continue;
                to = FolderOf(Relative(target, fs::weakly_canonical(root)), table);
                // A target in no listed folder stands under its own path, so it is a violation
                // unless the table allows that very path.
                if (to.empty()) to = Relative(target, fs::weakly_canonical(root));
            }
            if (to == from || allowed.count(to)) continue;
            out.push_back({rel, n, from + " may not include " + to + " (\"" + name + "\")"});
        }
    }
    return out;
}

}  // namespace layering
