// The include graph of src/, app/ and tools/ against the one table of allowed
// folder edges, and the checker itself on small trees that break it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layering/LayerCheck.h"

namespace fs = std::filesystem;

namespace {

// Runs the include checker on the real source tree with the table kept in the repository, and on
// small trees written to a temporary folder with kSmallTable. Both ways go through ParseTable and
// then Check. The small trees compare the complete list of reports as text, so an extra report
// fails a test just as a lost one does.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A malformed line fails the calling test but does not stop it; the table parsed from the other
// lines is still returned.
layering::EdgeTable RepoTable() {
    std::vector<std::string> errors;
    const auto table =
        layering::ParseTable(ReadFile(fs::path(VF_SOURCE_DIR) / "tests/layering/allowed-edges.txt"), errors);
    for (const auto& e : errors) ADD_FAILURE() << "allowed-edges.txt " << e;
    return table;
}

std::vector<std::string> Strings(const std::vector<layering::Violation>& vs) {
    std::vector<std::string> out;
    for (const auto& v : vs) out.push_back(v.ToString());
    return out;
}

// Gives each test an empty tree of its own under the temporary folder. The test's name is part of
// the path, so two tests of one run do not share files.
class FixtureTree : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("vf-layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since a stale file would add reports of
        // its own.
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before Run reads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }
    // Only src and tools are walked, so a file written elsewhere in the tree would not be checked.
    std::vector<std::string> Run(const std::string& table) {
        std::vector<std::string> errors;
        const auto t = layering::ParseTable(table, errors);
        EXPECT_TRUE(errors.empty());
        return Strings(layering::Check(root_, {"src", "tools"}, t));
    }
    fs::path root_;
};

// The src/platform line lists nothing after its colon, so that folder may include none of the
// others. The blank first line is skipped by the parser.
const char* kSmallTable = R"(
src/platform:
src/slot_core: src/platform
src/table:     src/slot_core src/platform
src/compare:   src/table src/slot_core src/platform
tools/soak:    src/compare src/table src/slot_core src/platform
)";

}  // namespace

TEST(Layering, SourceTreeFollowsTheTable) {
    const auto violations = layering::Check(VF_SOURCE_DIR, {"src", "app", "tools"}, RepoTable());
    // Adds one failure per forbidden include, each with its file and line, so a single run shows
    // them all.
    for (const auto& v : violations) ADD_FAILURE() << v.ToString();
    EXPECT_TRUE(violations.empty());
}

TEST(Layering, TableHasExactlyTheTwoUpwardGameEdges) {
    // Among the game screens only the table may be included from its
    // neighbours; the table itself shows the message box but never the
    // compare game.
    const auto table = RepoTable();
    // at() throws for a folder the table lacks, so a removed or renamed entry fails the test
    // instead of counting as zero edges.
    EXPECT_EQ(table.at("src/table").count("src/compare"), 0u);
    EXPECT_EQ(table.at("src/compare").count("src/screens"), 0u);
    EXPECT_EQ(table.at("src/screens").count("src/compare"), 0u);
    EXPECT_EQ(table.at("src/compare").count("src/table"), 1u);
    EXPECT_EQ(table.at("src/screens").count("src/table"), 1u);
    // Checks all 20 pairs of five low folders and four game folders.
    for (const char* low : {"src/platform", "src/util", "src/slot_core", "src/ads", "src/backend"}) {
        for (const char* game : {"src/table", "src/compare", "src/screens", "src/content"}) {
            EXPECT_EQ(table.at(low).count(game), 0u) << low << " -> " << game;
        }
    }
}

TEST_F(FixtureTree, ReportsEachForbiddenIncludeWithFileAndLine) {
    Write("src/platform/Engine.h", "#pragma once\n");
    Write("src/slot_core/Data.h",
          "#pragma once\n#include \"platform/Engine.h\"\nstruct Data { static inline int n = 0; };\n");
    Write("src/table/Table.cpp", "#include \"slot_core/Data.h\"\n#include <vector>\n");
    Write("src/compare/Compare.cpp", "#include \"table/Table.h\"\n");
    Write("src/table/Table.h", "#pragma once\n");
    // Down edges and the listed upward one pass; these three do not.
    Write("src/platform/Bad.cpp", "// the engine reading a game holder\n\n#include \"slot_core/Data.h\"\n");
    Write("src/table/Cycle.cpp", "#include \"platform/Engine.h\"\n  #  include \"compare/Compare.h\"\n");
    Write("src/compare/Compare.h", "#pragma once\n");
    // The two includes resolve from different bases: "../table/Table.h" from the including file's
    // folder, and "tools/soak/Bot.h" from the root.
    Write("src/slot_core/Up.cpp", "#include \"../table/Table.h\"\n#include \"tools/soak/Bot.h\"\n");
    Write("tools/soak/Bot.h", "#pragma once\n#include \"compare/Compare.h\"\n");
    EXPECT_EQ(Run(kSmallTable),
              (std::vector<std::string>{
                  "src/platform/Bad.cpp:3: src/platform may not include src/slot_core (\"slot_core/Data.h\")",
                  "src/slot_core/Up.cpp:1: src/slot_core may not include src/table (\"../table/Table.h\")",
                  "src/slot_core/Up.cpp:2: src/slot_core may not include tools/soak (\"tools/soak/Bot.h\")",
                  "src/table/Cycle.cpp:2: src/table may not include src/compare (\"compare/Compare.h\")",
              }));
}

TEST_F(FixtureTree, FileOutsideEveryFolderIsReported) {
    Write("src/table/Table.h", "#pragma once\n");
    Write("src/newlayer/Thing.cpp", "#include \"table/Table.h\"\n");
    EXPECT_EQ(Run(kSmallTable),
              (std::vector<std::string>{"src/newlayer/Thing.cpp:1: in no folder of the layering table"}));
}

// No line of the small table lists <SDL>, so including it is forbidden everywhere. <string>
// belongs to no folder and is passed over.
TEST_F(FixtureTree, SdlHeadersCountAsAFolder) {
    Write("src/table/Draw.cpp", "#include <SDL.h>\n#include <string>\n");
    EXPECT_EQ(Run(kSmallTable),
              (std::vector<std::string>{"src/table/Draw.cpp:1: src/table may not include <SDL> (\"SDL.h\")"}));
}

TEST(LayeringTable, MalformedLinesAreErrors) {
    std::vector<std::string> errors;
    layering::ParseTable("src/a: src/b\nno colon here\nsrc/a: src/c\n", errors);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"line 2: expected 'folder: folders...'", "line 3: src/a listed twice"}));
}
