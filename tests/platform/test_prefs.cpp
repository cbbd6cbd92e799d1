// The SQLite preference store: round trips, reopening, damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/SqlitePreferenceStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vf_prefs_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.sqlite").string();
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
        }
        return out;
    }
    Harness h;  // captures the log
    fs::path dir;
    std::string path;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopenAndInt64TextKeepsAllDigits) {
    {
        auto store = SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Ads_cnt", -7);
        store->SetString("Vorn_Credit", "9876543210123");
        store->SetString("name", "荔枝");
        EXPECT_TRUE(store->Save());
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(store->HasKey("Ads_cnt"));
    EXPECT_EQ(store->GetInt("Ads_cnt"), -7);
    EXPECT_EQ(store->GetString("Vorn_Credit"), "9876543210123");
    EXPECT_EQ(store->GetString("name"), "荔枝");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
    // A key holds one kind: reading it as the other kind gives the default and
    // an error line that names the key.
    EXPECT_EQ(store->GetInt("Vorn_Credit", 5), 5);
    EXPECT_EQ(store->GetString("Ads_cnt", "d"), "d");
    ASSERT_EQ(h.ErrorLines().size(), 2u);
    EXPECT_NE(h.ErrorLines()[0].find("\"Vorn_Credit\""), std::string::npos);
    EXPECT_NE(h.ErrorLines()[1].find("\"Ads_cnt\""), std::string::npos);
}

TEST_F(SqlitePrefsTest, IntRowsOutsideTheIntRangeAreIgnoredWithAnErrorNotTruncated) {
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("Ads_cnt", 1);
        store->Save();
    }
    for (const char* bad : {"5000000000", "-5000000000", "99999999999999999999", "'abc'", "1.5"}) {
        SCOPED_TRACE(bad);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string("UPDATE prefs SET ivalue = ") + bad + " WHERE key = 'Ads_cnt'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        h.ClearLog();
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_FALSE(store->HasKey("Ads_cnt"));
        ASSERT_EQ(h.ErrorLines().size(), 1u) << h.LogTail();
        EXPECT_NE(h.ErrorLines()[0].find("\"Ads_cnt\""), std::string::npos);
    }
}

TEST_F(SqlitePrefsTest, UnsavedWritesAreNotOnDisk) {
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("a", 1);
        store->Save();
        store->SetInt("a", 2);  // never saved
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(SqlitePrefsTest, StoreFileIsUserOnly) {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("a", 1);
    store->Save();
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

class SqlitePrefsDamaged : public SqlitePrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(SqlitePrefsDamaged, IsMovedAsideLoggedAndDefaultsStart) {
    {
        std::ofstream out(path, std::ios::binary);
        out << GetParam().bytes;
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Vorn_Credit"));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store->MovedAsidePath(), aside[0].string());
    // The damaged bytes are kept, not deleted.
    std::ifstream in(aside[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, GetParam().bytes);
    ASSERT_FALSE(h.ErrorLines().empty());
    EXPECT_NE(h.ErrorLines()[0].find("moved aside"), std::string::npos);
    // The fresh store works.
    store->SetString("Vorn_Credit", "10000");
    EXPECT_TRUE(store->Save());
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefsDamaged,
                         ::testing::Values(DamagedCase{"garbage", std::string(4096, 'x')},
                                           DamagedCase{"truncatedHeader", std::string("SQLite format 3\0\x10", 18)},
                                           DamagedCase{"textFile", "Vorn_Credit=10000\n"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SqlitePrefsTest, CorruptPagesFailTheIntegrityCheckAndAreMovedAside) {
    {
        auto store = SqlitePreferenceStore::Open(path);
        for (int i = 0; i < 400; ++i) store->SetString("k" + std::to_string(i), std::string(200, 'v'));
        store->Save();
    }
    // Fold the WAL into the main file, then scribble over a page in the middle.
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 * 3 + 100);
        const std::string junk(3000, '\xAB');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SqlitePrefsTest, ReadOnlyFolderKeepsSavedValuesReadableAndLogsThatNothingSaves) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetString("Vorn_Credit", "777");
        store->Save();
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(path, fs::perms::owner_read);
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetString("Vorn_Credit"), "777");
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_FALSE(h.ErrorLines().empty());
}

TEST_F(SqlitePrefsTest, TwoStoresOnOneFileDoNotCorruptIt) {
    auto a = SqlitePreferenceStore::Open(path);
    auto b = SqlitePreferenceStore::Open(path);
    for (int i = 0; i < 50; ++i) {
        a->SetInt("a", i);
        ASSERT_TRUE(a->Save());
        b->SetInt("b", i);
        ASSERT_TRUE(b->Save());
    }
    a.reset();
    b.reset();
    auto c = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(c->GetInt("a"), 49);
    EXPECT_EQ(c->GetInt("b"), 49);
    EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
