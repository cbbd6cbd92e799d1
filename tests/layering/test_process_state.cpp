// Every static holder and singleton in src/ is in the one list of
// process-wide state, and the scan that finds them finds a forgotten one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdNetBInfo.h"
#include "content/ProcessState.h"
#include "slot_core/GameNames.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"

namespace fs = std::filesystem;

namespace {

// The types holding `static inline` data that can change (not constexpr,
// not const) or handing out a singleton (`static T& Instance()`).
std::set<std::string> FindHolders(const fs::path& root) {
    // The type's name is group 1. A line with a ';' does not match, which keeps forward
    // declarations from being taken for a type that encloses what follows.
    static const std::regex type_line(R"(^\s*(?:struct|class)\s+(\w+)[^;]*$)");
    static const std::regex namespace_line(R"(^\s*namespace\s+(\w+)\s*\{)");
    // The two lookaheads turn away a member with const or constexpr right after inline.
    static const std::regex holder_line(R"(\bstatic\s+inline\s+(?!constexpr\b)(?!const\b))");
    static const std::regex singleton_line(R"(\bstatic\s+[\w:<>]+\s*[&*]\s*Instance\s*\(\s*\))");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        // The enclosing types, innermost last, with the brace depth each opened at.
        std::vector<std::pair<std::string, int>> types;
        std::string line;
        int depth = 0;
        while (std::getline(in, line)) {
            std::smatch m;
            // Runs before the line's braces are counted, so the stored depth is the one outside
            // the type, whether its '{' stands on this line or the next.
            if (std::regex_search(line, m, type_line) || std::regex_search(line, m, namespace_line)) {
                types.emplace_back(m[1], depth);
            }
            if (std::regex_search(line, holder_line) || std::regex_search(line, singleton_line)) {
                // The innermost type gets the blame; data outside any type is filed under the
                // header's file name.
                found.insert(types.empty() ? entry.path().filename().string() : types.back().first);
            }
            for (char c : line) {
                if (c == '{') ++depth;
                if (c == '}') --depth;
            }
            // A type ends when the depth is back where it opened. The test for a '}' on this line
            // keeps a type whose '{' is still to come from being dropped at once.
            while (!types.empty() && depth <= types.back().second && line.find('}') != std::string::npos) {
                types.pop_back();
            }
        }
    }
    return found;
}

// Files whose namespace scope defines a variable that can change (not const,
// not constexpr): such a file is a holder of its own, named by its stem.
std::set<std::string> FindFileHolders(const fs::path& root) {
    // Unlike namespace_line above, this also accepts a namespace without a name, where file-local
    // variables usually stand.
    static const std::regex namespace_open(R"(^\s*namespace\b[^;{]*\{)");
    // Takes a definition that fits on one line and ends in ';'. A '(' right after the name does
    // not match, so a function prototype is not taken for a variable.
    static const std::regex variable_line(
        R"(^\s*(?:static\s+|thread_local\s+|inline\s+)*(?!(?:const|constexpr|using|typedef|struct|class|enum|)"
        R"(template|extern|namespace|return|friend)\b)[A-Za-z_][\w:<>, ]*?[\s*&]+\w+(?:\[[^\]]*\])?\s*)"
        R"((?:=[^;(]*|\{[^}]*\})?;\s*(?://.*)?$)");
    // Needed beside the lookahead in variable_line: in "static const int x = 1;" that pattern can
    // read static as the start of the type and so step over the const.
    static const std::regex const_word(R"(\b(?:const|constexpr)\b)");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::vector<bool> braces;  // each open brace: true for a namespace's
        std::string line;
        while (std::getline(in, line)) {
            // True for an empty list as well, so the file's outermost level counts like a
            // namespace. One brace of a function or type is enough to make it false.
            const bool atNamespaceScope = std::all_of(braces.begin(), braces.end(), [](bool ns) { return ns; });
            // Judged before this line's braces are counted, so a variable with a braced
            // initializer is placed by the scope it starts in.
            if (atNamespaceScope && line.rfind('#', 0) != 0 && std::regex_search(line, variable_line) &&
                !std::regex_search(line, const_word)) {
                found.insert(entry.path().stem().string());
            }
            const bool opensNamespace = std::regex_search(line, namespace_open);
            for (char c : line) {
                if (c == '{') braces.push_back(opensNamespace);
                if (c == '}' && !braces.empty()) braces.pop_back();
            }
        }
    }
    return found;
}

// Looks one way only: a listed name that the scan did not find is not returned.
std::set<std::string> Missing(const std::set<std::string>& found) {
    std::set<std::string> listed;
    for (const auto& h : ProcessState::Holders()) listed.insert(h.name);
    std::set<std::string> missing;
    for (const auto& name : found) {
        if (!listed.count(name)) missing.insert(name);
    }
    return missing;
}

}  // namespace

TEST(ProcessState, EveryHolderInTheSourcesIsListed) {
    const auto found = FindHolders(fs::path(VF_SOURCE_DIR) / "src");
    // A wrong path or a broken pattern could find nothing and leave nothing missing; the lower
    // bound makes that fail.
    EXPECT_GE(found.size(), 10u) << "the scan finds the holders it is meant to";
    for (const auto& name : Missing(found))
        ADD_FAILURE() << name << " holds process-wide state but is not in ProcessState";
}

TEST(ProcessState, EveryFileWithMutableGlobalsIsListed) {
    const auto found = FindFileHolders(fs::path(VF_SOURCE_DIR) / "src");
    EXPECT_GE(found.size(), 5u) << "the scan finds the files it is meant to";
    for (const auto& name : Missing(found))
        ADD_FAILURE() << name << ".cpp holds process-wide state at namespace scope but is not in ProcessState";
}

TEST(ProcessState, AHolderWithoutAResetSaysWhy) {
    std::set<std::string> names;
    for (const auto& h : ProcessState::Holders()) {
        // insert reports false in second for a name already there, which is how a repeated entry
        // shows.
        EXPECT_TRUE(names.insert(h.name).second) << h.name << " listed twice";
        if (!h.reset) {
            EXPECT_GT(std::string(h.why).size(), 0u) << h.name;
        }
    }
}

TEST(ProcessState, TheScanFindsAForgottenHolder) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path root = fs::temp_directory_path() / ("vf-holders-" + std::to_string(::getpid()));
    fs::create_directories(root / "game");
    std::ofstream(root / "game/Forgotten.h")
        << "#pragma once\nstruct Forgotten {\n    static inline int count = 0;\n"
           "    static constexpr int kMax = 3;\n    static inline const char* kName = \"x\";\n};\n"
           "class Hub {\npublic:\n    static Hub& Instance();\n};\n"
           "struct Vorn_Data {\n    static inline int MyCoins = 0;\n};\n";
    // Forgotten counts because of count alone, since kMax and kName are turned away, and Hub
    // because of its Instance function.
    EXPECT_EQ(FindHolders(root), (std::set<std::string>{"Forgotten", "Hub", "Vorn_Data"}));
    // Vorn_Data drops out here because the real list names it, which shows that listed and
    // unlisted holders are told apart.
    EXPECT_EQ(Missing(FindHolders(root)), (std::set<std::string>{"Forgotten", "Hub"}));
    std::ofstream(root / "game/Counter.cpp")
        << "#include \"Counter.h\"\nnamespace {\nint g_count = 0;\nconstexpr int kMax = 3;\n"
           "const char* const kName = \"x\";\n}  // namespace\nint Next() {\n    int local = 1;\n"
           "    return g_count += local;\n}\n";
    std::ofstream(root / "game/Quiet.cpp")
        << "namespace {\nconstexpr int kMax = 3;\nstruct Row {\n    int a;\n};\n}  // namespace\n"
           "void Use() {\n    static int calls = 0;\n    ++calls;\n}\n";
    // g_count makes Counter a holder, while local sits inside a function. In Quiet, the field a is
    // inside a struct and calls inside a function, so neither is at namespace scope.
    EXPECT_EQ(FindFileHolders(root), (std::set<std::string>{"Counter"}));
    fs::remove_all(root);
}

TEST(ProcessState, ResetAllPutsBackWhatAFreshProcessHolds) {
    // The first reset sets the baseline, as tests run earlier in this process may have changed the
    // coins.
    ProcessState::ResetAll();
    const int64_t coins = Vorn_Data::MyCoins;
    // Adding to the baseline makes sure the value differs from it, so the check below cannot pass
    // unless the second reset puts it back.
    Vorn_Data::MyCoins = coins + 1234;
    Cs_PlayTamsel::Play_Pa = TableFlow::Play;
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    ProcessState::ResetAll();
    EXPECT_EQ(Vorn_Data::MyCoins, coins);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::None);
    EXPECT_EQ(AdNetBInfo::Ads_Flow.Str(), "nothing");
}
