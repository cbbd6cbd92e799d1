// The SQLite preference store: round trips, reading what other writers left,
// reopening, damaged files and things that are not files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>

#include "platform/SqlitePreferenceStore.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

class SqlitePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("vf_prefs_" + std::to_string(::getpid()) + "_" + name);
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
            const std::string name = e.path().filename().string();
            const bool log = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.find(".corrupt-") != std::string::npos && !log) out.push_back(e.path());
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
    // Text that is not a 32-bit number cannot be read as one: the default, and
    // an error line that names the key. A number reads as its decimal text.
    EXPECT_EQ(store->GetInt("Vorn_Credit", 5), 5);
    EXPECT_EQ(store->GetString("Ads_cnt", "d"), "-7");
    ASSERT_EQ(h.ErrorLines().size(), 1u) << h.LogTail();
    EXPECT_NE(h.ErrorLines()[0].find("\"Vorn_Credit\""), std::string::npos);
}

// Rows as another program (or an older game) may have written them: each is
// read back whatever kind it was stored as, and nothing in it is lost.
struct StoredKindCase {
    const char* what;
    const char* row;  // SQL values: key, kind (0 int, 1 text), ivalue, svalue
    const char* asText;
    int asInt;  // what GetInt gives, with -1 as its default
    bool odd;   // the load or the read is logged as an error naming the key
};

TEST_F(SqlitePrefsTest, EveryRowReadsAsWhatItHoldsWhicheverKindItWasWrittenAs) {
    const StoredKindCase cases[] = {
        {"credit as an int row", "'Vorn_Credit', 0, 5000000, NULL", "5000000", 5000000, false},
        {"credit as a 64-bit int row", "'Vorn_Credit', 0, 5000000000, NULL", "5000000000", -1, true},
        {"largest sum as an int row", "'Vorn_Credit', 0, 9223372036854775807, NULL", "9223372036854775807", -1, true},
        {"smallest sum as an int row", "'Vorn_Credit', 0, -9223372036854775808, NULL", "-9223372036854775808", -1,
         true},
        {"largest sum as text", "'Vorn_MyCoins', 1, NULL, '9223372036854775807'", "9223372036854775807", -1, true},
        {"counter as text", "'Ads_cnt', 1, NULL, '3'", "3", 3, false},
        {"smallest int as text", "'Ads_cnt', 1, NULL, '-2147483648'", "-2147483648", INT32_MIN, false},
        {"just past the int range as text", "'Ads_cnt', 1, NULL, '2147483648'", "2147483648", -1, true},
        {"text in an int row", "'Ads_cnt', 0, 'abc', NULL", "abc", -1, true},
        {"a fraction in an int row", "'Ads_cnt', 0, 1.5, NULL", "1.5", -1, true},
        {"a padded number as text", "'Ads_cnt', 1, NULL, ' 3'", " 3", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string(
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
                " svalue TEXT); INSERT INTO prefs VALUES(") +
            c.row + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string key = std::string(c.row).substr(1, std::string(c.row).find('\'', 1) - 1);
        h.ClearLog();
        {
            auto store = SqlitePreferenceStore::Open(path);
            ASSERT_TRUE(store->HasKey(key)) << h.LogTail();
            EXPECT_EQ(store->GetString(key), c.asText);
            EXPECT_EQ(store->GetInt(key, -1), c.asInt);
            bool named = false;
            for (const auto& line : h.ErrorLines()) named |= line.find("\"" + key + "\"") != std::string::npos;
            EXPECT_EQ(named, c.odd) << h.LogTail();
            if (!c.odd) {
                EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
            }
            // Saving something else leaves the row as it was.
            store->SetString("other", "x");
            ASSERT_TRUE(store->Save());
        }
        auto reopened = SqlitePreferenceStore::Open(path);
        EXPECT_EQ(reopened->GetString(key), c.asText);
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

// What the file holds for key, as "kind:value", read by a second connection.
std::string RowOnDisk(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string row = "<none>";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind, coalesce(ivalue, svalue) FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            row = std::to_string(sqlite3_column_int(st, 0)) + ":" +
                  reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return row;
}

TEST_F(SqlitePrefsTest, ASaveWritesWhatChangedAndNothingWhenNothingDid) {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetString("Vorn_Credit", "100");
    store->SetInt("Ads_cnt", 1);
    ASSERT_TRUE(store->Save());
    const auto logSize = [&] { return fs::file_size(path + "-wal"); };
    const auto before = logSize();

    // The same values again: the save has nothing to write.
    store->SetString("Vorn_Credit", "100");
    store->SetInt("Ads_cnt", 1);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(logSize(), before);

    // Changed and changed back before the save: what is stored is the last.
    store->SetString("Vorn_Credit", "250");
    store->SetString("Vorn_Credit", "100");
    // The same digits as the other kind are a change of the row.
    store->SetString("Ads_cnt", "1");
    store->SetInt("Ads_cnt2", 0);
    ASSERT_TRUE(store->Save());
    EXPECT_GT(logSize(), before);
    EXPECT_EQ(RowOnDisk(path, "Vorn_Credit"), "1:100");
    EXPECT_EQ(RowOnDisk(path, "Ads_cnt"), "1:1");
    EXPECT_EQ(RowOnDisk(path, "Ads_cnt2"), "0:0");

    store->SetString("Vorn_Credit", "250");
    store->SetString("Vorn_Credit", "100");
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(RowOnDisk(path, "Vorn_Credit"), "1:100");
}

TEST_F(SqlitePrefsTest, StoreFileIsUserOnly) {
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("a", 1);
    store->Save();
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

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

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The store's files as a kill leaves them: saved, but the write-ahead log
// never folded back into the main file (the connection is still open here).
void CopyAsIfKilled(const std::string& from, const fs::path& toDir) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path src = from + suffix;
        if (fs::exists(src)) fs::copy_file(src, toDir / ("prefs.sqlite" + std::string(suffix)));
    }
}

TEST_F(SqlitePrefsTest, StoresDamagedInTheSameSecondAreKeptUnderDistinctNames) {
    // The harness's clock stands still, so every one is set aside in one second.
    std::vector<std::string> bytes, kept;
    for (int i = 0; i < 3; ++i) {
        bytes.push_back(std::string(4096, static_cast<char>('a' + i)));
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes.back();
        }
        auto store = SqlitePreferenceStore::Open(path);
        kept.push_back(store->MovedAsidePath());
    }
    ASSERT_EQ(MovedAside().size(), 3u);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(ReadFile(kept[i]) == bytes[i]) << kept[i];
}

TEST_F(SqlitePrefsTest, ADamagedStoreIsSetAsideWithItsWriteAheadLogNotWithoutIt) {
    const fs::path killed = dir / "killed";
    fs::create_directories(killed);
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetString("Vorn_Credit", "1234");
        ASSERT_TRUE(store->Save());
    }  // closed: folded into the main file, which the next saves leave as it is
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetString("Vorn_Credit", "4321");
        ASSERT_TRUE(store->Save());
        CopyAsIfKilled(path, killed);
    }
    const std::string db = (killed / "prefs.sqlite").string();
    ASSERT_TRUE(fs::exists(db + "-wal"));
    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.write("not a database at all!", 22);
    }
    const std::string mainBytes = ReadFile(db), walBytes = ReadFile(db + "-wal");
    auto store = SqlitePreferenceStore::Open(db);
    ASSERT_FALSE(store->MovedAsidePath().empty()) << h.LogTail();
    EXPECT_TRUE(ReadFile(store->MovedAsidePath()) == mainBytes) << "the main file was not kept as it was";
    EXPECT_TRUE(ReadFile(store->MovedAsidePath() + "-wal") == walBytes) << "the write-ahead log was not kept";
    EXPECT_TRUE(fs::exists(store->MovedAsidePath() + "-shm"));
}

// Where the store should be there is something that is not a file: opening
// it must neither hang start-up nor write anywhere. It is left as it is and
// the game plays on without saving.
struct NotAFileCase {
    const char* what;
    const char* which;  // "" the store itself, or "-wal"
    std::function<void(const fs::path&)> make;
};

TEST_F(SqlitePrefsTest, SomethingOtherThanAFileWhereTheStoreShouldBeIsRefusedWithoutWaiting) {
    const NotAFileCase cases[] = {
        {"a named pipe", "", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a named pipe for the log", "-wal", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device", "", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a folder", "", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (*c.which) {
            auto store = SqlitePreferenceStore::Open(path);
            store->SetString("Vorn_Credit", "555");
            ASSERT_TRUE(store->Save());
        }
        const fs::path special = path + c.which;
        c.make(special);
        h.ClearLog();
        // A hang is what is being tested for: after a while, write into the
        // pipe so that a stuck open returns and the test can report it.
        auto opened = std::async(std::launch::async, [this] { return SqlitePreferenceStore::Open(path); });
        if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "opening the store hangs";
            const int fd = ::open(special.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                [[maybe_unused]] auto n = ::write(fd, "x", 1);
                ::close(fd);
            }
        }
        auto store = opened.get();
        EXPECT_FALSE(store->IsPersistent());
        store->SetString("Vorn_Credit", "1");
        EXPECT_FALSE(store->Save());
        bool named = false;
        for (const auto& line : h.ErrorLines()) {
            named |= line.find("not a regular file") != std::string::npos &&
                     line.find(special.string()) != std::string::npos;
        }
        EXPECT_TRUE(named) << h.LogTail();
        EXPECT_TRUE(MovedAside().empty());
        struct stat st {};
        EXPECT_EQ(::lstat(special.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
}

}  // namespace
