// The store's write-ahead log after a kill: until the log is folded back into
// the main file it may hold every save there is. A damaged log is set aside
// with the main file and reported; a log that a kill merely cut short, or that
// still holds frames of an earlier round, is not damage.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "platform/SqlitePreferenceStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeader = 32;
constexpr size_t kFrame = 24 + 4096;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Overwrite(const fs::path& p, size_t at, const std::string& bytes) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct WalCase {
    const char* what;
    // Runs on the copied log; returns the credit the store must then hold,
    // or "" when the log is damaged and must be set aside.
    std::function<std::string(const fs::path& wal)> change;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const WalCase& c, std::ostream* os) {
    *os << c.what;
}

class SqlitePrefsWal : public ::testing::TestWithParam<WalCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vf_wal_" + std::to_string(::getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::remove_all(dir);
        fs::create_directories(dir / "killed");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Twenty saves, then the files copied while the store is still open: the
    // state a kill leaves, with every save only in the log. With `restart`,
    // the log is then started over and one more save written at its front.
    void PlayAndKill(bool restart) {
        const std::string live = (dir / "prefs.sqlite").string();
        auto store = SqlitePreferenceStore::Open(live);
        for (int i = 0; i < 20; ++i) {
            store->SetString("Vorn_Credit", std::to_string(1000 + i));
            store->SetInt("Ads_cnt", i % 3);
            ASSERT_TRUE(store->Save());
        }
        if (restart) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            store->SetString("Vorn_Credit", "88888");
            ASSERT_TRUE(store->Save());
        }
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::copy_file(live + suffix, dir / "killed" / ("prefs.sqlite" + std::string(suffix)));
        }
    }

    Harness h;  // captures the log
    fs::path dir;
};

TEST_P(SqlitePrefsWal, ADamagedLogIsSetAsideWithTheStoreAndAnIntactOneIsRead) {
    const bool restart = std::string(GetParam().what).find("Round") != std::string::npos;
    PlayAndKill(restart);
    if (HasFatalFailure()) return;
    const fs::path db = dir / "killed" / "prefs.sqlite";
    const fs::path wal = db.string() + "-wal";
    const std::string credit = GetParam().change(wal);
    const std::string mainBytes = ReadFile(db), walBytes = ReadFile(wal);

    auto store = SqlitePreferenceStore::Open(db.string());
    EXPECT_TRUE(store->IsPersistent());
    if (credit.empty()) {
        ASSERT_FALSE(store->MovedAsidePath().empty()) << "a damaged log was not set aside\n" << h.LogTail();
        EXPECT_TRUE(ReadFile(store->MovedAsidePath()) == mainBytes) << "the main file was not kept as it was";
        EXPECT_TRUE(ReadFile(store->MovedAsidePath() + "-wal") == walBytes) << "the log was not kept as it was";
        EXPECT_FALSE(store->HasKey("Vorn_Credit"));
        bool reported = false;
        for (const auto& line : h.ErrorLines()) reported |= line.find("damaged") != std::string::npos;
        EXPECT_TRUE(reported) << h.LogTail();
    } else {
        EXPECT_EQ(store->MovedAsidePath(), "") << h.LogTail();
        EXPECT_EQ(store->GetString("Vorn_Credit"), credit);
        EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, SqlitePrefsWal,
                         ::testing::Values(WalCase{"untouched", [](const fs::path&) { return std::string("1019"); }},
                                           WalCase{"headerScribbled",
                                                   [](const fs::path& wal) {
                                                       Overwrite(wal, 16, "scribble");
                                                       return std::string();
                                                   }},
                                           WalCase{"earlyFrameScribbled",
                                                   [](const fs::path& wal) {
                                                       Overwrite(wal, kHeader + kFrame + 24 + 1000,
                                                                 std::string(64, '\x5A'));
                                                       return std::string();
                                                   }},
                                           WalCase{"cutInsideItsLastFrame",
                                                   [](const fs::path& wal) {
                                                       // A kill while the last save was being written.
                                                       fs::resize_file(wal, fs::file_size(wal) - 1000);
                                                       return std::string("1018");
                                                   }},
                                           WalCase{"startedAnotherRound",
                                                   [](const fs::path&) { return std::string("88888"); }}),
                         [](const auto& info) { return info.param.what; });

}  // namespace
