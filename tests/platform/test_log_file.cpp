// The log file: every line starts with its UTC time, the file moves aside at
// about 1 MB keeping one previous file, and it (like the store) is open
// close-on-exec so no program the game starts inherits it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// Runs the log against a real file in a fresh temporary folder for each test, then reads back its
// lines, its size and the flags of its open descriptors. The log's settings are shared by the
// whole process, so SetUp points it at the folder and TearDown turns it away again before deleting
// the folder. The tests read the file while the log still has it open, so a line must have reached
// the file by the time the logging call returns.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vornfruit-log-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::SetQuiet(true);
        Log::SetFile((dir_ / "vornfruit.log").string());
    }
    void TearDown() override {
        Log::SetFile("");
        Log::SetQuiet(false);
        fs::remove_all(dir_);
    }
    std::vector<std::string> Lines(const fs::path& p) const {
        std::ifstream in(p);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    fs::path dir_;
};

TEST_F(LogFileTest, EveryLineStartsWithItsUtcTimeThenItsLevel) {
    Log::Info("first frame presented 80 ms after launch");
    Log::Error("cannot write /x; the window size is not remembered");
    const auto lines = Lines(dir_ / "vornfruit.log");
    ASSERT_EQ(lines.size(), 2u);
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )");
    // match_continuous ties the match to the start of the line. The stamp is 24 characters up to
    // and including the Z, which is why substr(24) below begins at the space before the level.
    EXPECT_TRUE(std::regex_search(lines[0], stamp, std::regex_constants::match_continuous)) << lines[0];
    EXPECT_EQ(lines[0].substr(24), " I first frame presented 80 ms after launch");
    EXPECT_EQ(lines[1].substr(24), " E cannot write /x; the window size is not remembered");
    // UTC: the time is the clock's, not the local zone's.
    char now[32];
    const time_t t = ::time(nullptr);
    std::strftime(now, sizeof now, "%Y-%m-%dT%H", ::gmtime(&t));
    EXPECT_EQ(lines[0].substr(0, 13), std::string(now).substr(0, 13));
}

TEST_F(LogFileTest, AtAboutOneMegabyteTheFileMovesAsideKeepingOnePreviousFile) {
    const std::string line(200, 'x');
    // Stamp, " I ", text and newline: 24 + 3 + 200 + 1 = 228 bytes.
    const size_t perLine = 24 + 3 + line.size() + 1;
    const size_t lines = 3 * Log::kFileBytes / perLine;  // three files' worth
    for (size_t i = 0; i < lines; ++i) Log::Info(line);
    EXPECT_LE(fs::file_size(dir_ / "vornfruit.log"), Log::kFileBytes);
    ASSERT_TRUE(fs::exists(dir_ / "vornfruit.1.log"));
    // The file moves aside only when the next line would not fit, so the previous one has less
    // than one line's room left. Three files' worth means at least two moves, so the second had to
    // replace the first previous file.
    EXPECT_GT(fs::file_size(dir_ / "vornfruit.1.log"), Log::kFileBytes - perLine);
    EXPECT_LE(fs::file_size(dir_ / "vornfruit.1.log"), Log::kFileBytes);
    EXPECT_FALSE(fs::exists(dir_ / "vornfruit.2.log"));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
    // The line written last is in the current file.
    Log::Info("the last line");
    EXPECT_EQ(Lines(dir_ / "vornfruit.log").back().substr(24), " I the last line");
}

// The open descriptors naming a file under dir, with their flags.
std::vector<std::pair<std::string, bool>> OpenUnder(const fs::path& dir) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(e.path(), ec);
        // Skips a descriptor that has gone meanwhile and those outside dir, such as the one this
        // listing itself uses. The link holds the resolved path, so dir must not lead through a
        // symbolic link.
        if (ec || target.string().rfind(dir.string(), 0) != 0) continue;
        const int fd = std::stoi(e.path().filename().string());
        out.emplace_back(target.filename().string(), (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return out;
}

TEST_F(LogFileTest, TheLogAndTheStoreAreClosedOnExec) {
    Log::Info("open");
    std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open((dir_ / "prefs.sqlite").string());
    // A value is saved and the store stays in scope, so its database is still open when the
    // descriptors are listed.
    store->SetString("Vorn_Credit", "10000");
    ASSERT_TRUE(store->Save());
    const auto open = OpenUnder(dir_);
    bool sawLog = false, sawStore = false;
    for (const auto& [name, cloexec] : open) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(cloexec) << name << " would be inherited by a started program";
        sawLog |= name == "vornfruit.log";
        sawStore |= name == "prefs.sqlite";
    }
    // Without this the loop would also pass on an empty list.
    EXPECT_TRUE(sawLog && sawStore) << open.size() << " descriptors found";

    // After a move aside too.
    for (size_t i = 0; i < Log::kFileBytes / 100 + 10; ++i) Log::Info(std::string(100, 'y'));
    // The lines above exceed kFileBytes even without their stamps, so the log has moved aside and
    // this checks a newly opened descriptor.
    for (const auto& [name, cloexec] : OpenUnder(dir_)) EXPECT_TRUE(cloexec) << name;
}

}  // namespace
