// Bad input from outside the game: stored values that are not numbers, are
// negative or do not fit; a store file that is garbage or cut short; a data
// folder that is missing, cannot be made or cannot be written; and command
// lines the game does not understand. Each must be answered by a clear error
// line, and no coin the player had may be lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/Boot.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/MyLobby.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "support/TempFiles.h"
#include "table/Cs_PlayTamsel.h"

// Checks the game against bad input at two levels. Inside the test process, a damaged SQLite file
// is put in a fresh temporary folder and GameOnStore plays start-up, lobby, table and a spin on
// it, while the tests compare the coins in memory, the stored text and the logged errors. For
// folders and command lines, RunGame starts the built executable as a child process and hands back
// its exit code and error output. GameOnStore swaps the store behind the global PlayerPrefs, so
// only one may live at a time, and its scope must end before its files are reopened or removed.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Binary mode and truncation leave exactly these bytes in the file, and the stream closes on
// return, so the game finds them complete.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Exec(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(db.c_str(), &h) == SQLITE_OK &&
              sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs after a failed open too: SQLite usually hands out a handle even then, and closing a
    // null one does nothing.
    sqlite3_close(h);
    return ok;
}

// A store as the game writes it, with rows given as SQL values so that a
// test can put in what the game itself never would.
bool MakeStore(const fs::path& db, const std::vector<std::string>& rows) {
    std::string sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT);";
    // Each row is pasted in unescaped, so it must be four complete SQL values with their own
    // quotes. SQLite does not refuse text in an INTEGER column, which the case of a counter beyond
    // 64 bits relies on.
    for (const auto& r : rows) sql += "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(" + r + ");";
    return Exec(db, sql);
}

// The whole game on a store file, through the harness: start-up, lobby, table.
class GameOnStore {
public:
    // The store has to be in place before StartGame, or start-up would read its values from
    // somewhere else. Neither network ever has an ad, so none can cover the buttons during a run.
    // The harness member is built before this body and outlives the destructor's body, so it is
    // there for both start-up and shutdown.
    explicit GameOnStore(const fs::path& db) {
        store_ = std::shared_ptr<PreferenceStore>(SqlitePreferenceStore::Open(db.string()));
        PlayerPrefs::Use(store_);
        AdSdkHost::Configure(AdNetwork::A, "fill=never");
        AdSdkHost::Configure(AdNetwork::B, "fill=never");
        Boot::StartGame();
    }
    // Shutdown comes first, while PlayerPrefs still has this run's store to write to; only then is
    // the store taken away from it.
    ~GameOnStore() {
        Boot::Shutdown();
        PlayerPrefs::Use(nullptr);
    }

    Harness h;

    bool ToLobby() {
        // Gives up after 2000 frames of 0.05 s, which is 100 s of game time but far less real
        // time.
        return h.RunUntil([] { return Engine::Instance().Find("MyLobby") != nullptr; }, 2000, 0.05f);
    }
    bool ToTable() {
        if (!h.Press("BTN_PlayVornFruit")) return false;
        return h.RunUntil([] { return Cs_PlayTamsel::Play_Pa == TableFlow::Play; }, 400, 0.05f);
    }
    bool Spin() {
        if (!h.Press("BTN_Spin")) return false;
        // Play is also the state before the spin, so this wait relies on the press having left it.
        return h.RunUntil(
            [this] {
                // The condition also acts as the player: a win stays in WaitCompare until it is
                // taken, and without this press a winning spin would run into the frame limit.
                if (Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) h.Press("BTN_AddSCore");
                return Cs_PlayTamsel::Play_Pa == TableFlow::Play;
            },
            2000, 0.05f);
    }
    // Error lines that name `word`.
    std::vector<std::string> ErrorsAbout(const std::string& word) const {
        std::vector<std::string> out;
        for (const auto& line : h.ErrorLines()) {
            if (line.find(word) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    // The default tells a missing key from an empty value, and can never equal a number turned
    // into text.
    std::string Stored(const std::string& key) { return PlayerPrefs::GetString(key, "<absent>"); }

private:
    std::shared_ptr<PreferenceStore> store_;
};

// ---------------------------------------------------------------------------

struct StoredValueCase {
    const char* what;
    std::vector<std::string> rows;  // SQL values: key, kind (0 int, 1 text), ivalue, svalue
    const char* key;                // the error line must name it
    int64_t credit;                 // what the player may count on: the lobby shows at least this
};

TEST(BadInput, StoredValuesThatAreNotNumbersNegativeOrOutOfRangeAreReportedAndCostNoCoins) {
    // With bad credit the player gets 10000, the amount a new store starts with; '12abc' must not
    // pass as 12. With a bad counter the sound credit of 20000 has to survive. The value
    // 5000000000 fits in 64 bits, but cut to 32 it would become 705032704 and look like a valid
    // counter, so it needs a range check before it is narrowed.
    const StoredValueCase cases[] = {
        {"credit that is not a number", {"'Vorn_Credit', 1, NULL, 'abc'"}, "Vorn_Credit", 10000},
        {"credit with trailing junk", {"'Vorn_Credit', 1, NULL, '12abc'"}, "Vorn_Credit", 10000},
        {"empty credit", {"'Vorn_Credit', 1, NULL, ''"}, "Vorn_Credit", 10000},
        {"negative credit", {"'Vorn_Credit', 1, NULL, '-5000'"}, "Vorn_Credit", 10000},
        {"credit beyond 64 bits", {"'Vorn_Credit', 1, NULL, '99999999999999999999'"}, "Vorn_Credit", 10000},
        {"credit below the 64-bit range", {"'Vorn_Credit', 1, NULL, '-99999999999999999999'"}, "Vorn_Credit", 10000},
        {"counter that is not a number",
         {"'Vorn_Credit', 1, NULL, '20000'", "'Ads_cnt', 1, NULL, 'abc'"},
         "Ads_cnt",
         20000},
        {"negative counter", {"'Vorn_Credit', 1, NULL, '20000'", "'Ads_cnt', 0, -5, NULL"}, "Ads_cnt", 20000},
        {"counter beyond 64 bits",
         {"'Vorn_Credit', 1, NULL, '20000'", "'Ads_cnt', 0, '99999999999999999999', NULL"},
         "Ads_cnt",
         20000},
        {"counter beyond its 32 bits",
         {"'Vorn_Credit', 1, NULL, '20000'", "'Ads_cnt', 0, 5000000000, NULL"},
         "Ads_cnt",
         20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = TempDir("badvalue");
        ASSERT_FALSE(dir.empty());
        const fs::path db = dir / "prefs.sqlite";
        ASSERT_TRUE(MakeStore(db, c.rows));
        {
            // The inner block ends the game, and with it the use of the store, before the folder
            // is removed.
            GameOnStore game(db);
            ASSERT_TRUE(game.ToLobby());
            // At least, not exactly: a bonus may have been added on top, but nothing may be
            // missing.
            EXPECT_GE(GsData::MyCoins, c.credit) << "the lobby lost coins";
            ASSERT_TRUE(game.ToTable()) << game.h.LogTail();
            // Looked for only once the table is up, so that a value first read there has also had
            // its chance to be reported.
            EXPECT_FALSE(game.ErrorsAbout(c.key).empty()) << "no error line names \"" << c.key << "\"; log:\n"
                                                          << game.h.LogTail(40);
            // No loss: the table starts from the credit, and the counter that
            // pays the 5000 bonus is one the table can count down.
            EXPECT_GE(Vorn_Data::MyCoins, c.credit);
            EXPECT_EQ(game.Stored("Vorn_Credit"), std::to_string(Vorn_Data::MyCoins));
            // The default of -1 makes a missing counter fail the range check below.
            const int counter = PlayerPrefs::GetInt("Ads_cnt", -1);
            EXPECT_TRUE(counter >= 0 && counter <= 2) << "stored counter " << counter;
            ASSERT_TRUE(game.Spin());
            EXPECT_EQ(game.Stored("Vorn_Credit"), std::to_string(Vorn_Data::MyCoins)) << "a spin's result not stored";
        }
        fs::remove_all(dir);
    }
}

// ---------------------------------------------------------------------------

TEST(BadInput, AGarbageOrTruncatedStoreFileIsSetAsideAndTheGameStillStartsAndSaves) {
    struct FileCase {
        const char* what;
        // Returns false only if the damaged file could not be prepared, which stops the test
        // before the game is blamed.
        std::function<bool(const fs::path&)> make;
    };
    const FileCase cases[] = {
        {"garbage bytes",
         [](const fs::path& db) {
             std::string bytes(8192, '\0');
             // A fixed formula gives the same bytes on every run, so a failure can be repeated.
             // Byte 0 comes out as 0 and byte 1 as 187, so the file does not start with SQLite's
             // signature.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteAll(db, bytes);
             return true;
         }},
        {"a text file",
         [](const fs::path& db) {
             // Holds a readable amount on purpose: the credit must still come out as 10000, so
             // nothing may be picked out of such a file.
             WriteAll(db, "Vorn_Credit=99999\n");
             return true;
         }},
        {"a store cut short",
         [](const fs::path& db) {
             // A real store with enough rows to span several pages, then cut in half.
             std::vector<std::string> rows = {"'Vorn_Credit', 1, NULL, '30000'"};
             for (int i = 0; i < 400; ++i) {
                 rows.push_back("'filler" + std::to_string(i) + "', 1, NULL, '" + std::string(60, 'x') + "'");
             }
             if (!MakeStore(db, rows)) return false;
             // The header at the front stays whole, so the file still looks like a database and
             // the damage lies in the pages that are gone.
             fs::resize_file(db, fs::file_size(db) / 2);
             return true;
         }},
        {"a header and nothing else",
         [](const fs::path& db) {
             // The explicit length of 16 keeps the zero byte that ends the signature, which a
             // plain C string would drop. With 84 more bytes this makes 100, the size of a SQLite
             // header, filled with nonsense and followed by no page.
             WriteAll(db, std::string("SQLite format 3\0", 16) + std::string(84, '\x01'));
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = TempDir("badfile");
        ASSERT_FALSE(dir.empty());
        const fs::path db = dir / "prefs.sqlite";
        ASSERT_TRUE(c.make(db));
        // Read before the game starts, because afterwards this path holds the fresh store.
        const std::string damaged = ReadAll(db);
        int64_t credit = 0;
        {
            GameOnStore game(db);
            ASSERT_TRUE(game.ToLobby());
            EXPECT_FALSE(game.ErrorsAbout("damaged").empty()) << game.h.LogTail(40);
            // Exactly the starting amount, even for the store that held 30000 before it was cut: a
            // damaged file is replaced, not partly recovered.
            EXPECT_EQ(GsData::MyCoins, 10000);
            ASSERT_TRUE(game.ToTable());
            ASSERT_TRUE(game.Spin());
            credit = Vorn_Data::MyCoins;
        }
        // The damaged file is kept for inspection, byte for byte.
        bool keptAside = false;
        for (const auto& entry : fs::directory_iterator(dir)) {
            // A match at position 0 means the name starts with this prefix; the rest of it is left
            // open.
            if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
                keptAside = ReadAll(entry.path()) == damaged;
            }
        }
        EXPECT_TRUE(keptAside) << "the damaged store was not kept";
        // The fresh store took the game's saves.
        std::unique_ptr<SqlitePreferenceStore> reopened = SqlitePreferenceStore::Open(db.string());
        EXPECT_EQ(reopened->GetString("Vorn_Credit", "<absent>"), std::to_string(credit));
        fs::remove_all(dir);
    }
}

// ---------------------------------------------------------------------------
// The executable.

struct RunResult {
    int exitCode = -1;  // -1: killed or did not start
    std::string err;
};

// Runs the game with a time limit; with `asUser` >= 0 it runs as that user
// (so folder permissions apply even when the tests run as root).
RunResult RunGame(const std::vector<std::string>& args, int asUser = -1, int seconds = 20) {
    // The process id keeps test programs running side by side apart. Runs within one process
    // follow each other, and each empties the file first.
    const fs::path errFile = fs::temp_directory_path() / ("vornfruit-run-" + std::to_string(::getpid()) + ".err");
    const std::string binary = std::string(VF_BINARY_DIR) + "/vornfruit";
    // Built before the fork, so the child needs no memory allocation before execve. The pointers
    // lead into `binary` and `args`, which outlive the call, and the list must end in a null
    // pointer.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    RunResult r;
    // A file, unlike a pipe, cannot fill up and block the child while the parent only polls. It is
    // opened before the child changes user, so that user needs no right to it.
    const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nullFd = ::open("/dev/null", O_WRONLY);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(nullFd, 1);
        ::dup2(errFd, 2);
        // The group has to change first, because after setuid the process may no longer change it.
        if (asUser >= 0 && (::setgid(static_cast<gid_t>(asUser)) != 0 || ::setuid(static_cast<uid_t>(asUser)) != 0)) {
            ::_exit(126);
        }
        ::execve(binary.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    ::close(errFd);
    ::close(nullFd);
    // The fork failed, and the exit code of -1 matches none that a test expects.
    if (pid < 0) return r;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the
    // deadline between short sleeps.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.err = "(killed after " + std::to_string(seconds) + " s)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal, whether it crashed or was killed at the limit, keeps -1, which no
    // real exit code can equal.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    // Appended, so that the note about a kill stays in front of what the game wrote.
    r.err += ReadAll(errFile);
    fs::remove(errFile);
    return r;
}

// The mark "E " at the start and the wanted text must be on the same line, so a message logged at
// another level does not count.
bool HasErrorLine(const std::string& err, const std::string& part) {
    size_t start = 0;
    while (start < err.size()) {
        size_t nl = err.find('\n', start);
        // The last line counts even when no newline ends it, as after a kill in mid-write.
        if (nl == std::string::npos) nl = err.size();
        const std::string line = err.substr(start, nl - start);
        if (line.rfind("E ", 0) == 0 && line.find(part) != std::string::npos) return true;
        start = nl + 1;
    }
    return false;
}

mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    // The mask removes the file type, so a regular file's 0100600 becomes 0600. A missing path
    // gives 0, which fails the comparisons.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(BadInput, AMissingDataFolderIsMadeUserOnlyAndOneThatCannotBeMadeIsReportedWhileTheGamePlaysOn) {
    const fs::path dir = TempDir("datadir");
    ASSERT_FALSE(dir.empty());

    // Three levels are missing, so the game has to make the parents too; only the mode of the last
    // one is checked.
    const fs::path made = dir / "a" / "b" / "vornfruit";
    RunResult r = RunGame({"--headless", "--frames", "40", "--data-dir", made.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ModeOf(made), 0700u) << "the data folder is not user-only";
    EXPECT_EQ(ModeOf(made / "prefs.sqlite"), 0600u) << "the store is not user-only";
    std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open((made / "prefs.sqlite").string());
    EXPECT_EQ(store->GetString("Vorn_Credit", "<absent>"), "10000");

    // A file where the folder should be: reported, and the game still runs.
    WriteAll(dir / "blocker", "x");
    // The parent here is a regular file, so making the folder fails even for root, whom
    // permissions would not stop.
    r = RunGame({"--headless", "--frames", "40", "--data-dir", (dir / "blocker" / "vornfruit").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(HasErrorLine(r.err, "cannot be created")) << r.err;
    fs::remove_all(dir);
}

TEST(BadInput, AReadOnlyDataFolderIsReportedAndItsStoreIsLeftUntouched) {
    const fs::path dir = TempDir("readonly");
    ASSERT_FALSE(dir.empty());
    const fs::path ro = dir / "vornfruit";
    fs::create_directories(ro);
    {
        std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open((ro / "prefs.sqlite").string());
        store->SetString("Vorn_Credit", "23456");
        store->SetInt("Ads_cnt", 2);
        ASSERT_TRUE(store->Save());
    }  // closed: the write-ahead log is folded back into the file
    const std::string before = ReadAll(ro / "prefs.sqlite");
    // Root ignores folder permissions, so the game then runs as an ordinary user.
    const int user = ::geteuid() == 0 ? 65534 : -1;
    ::chmod(dir.c_str(), 0755);
    ::chmod((ro / "prefs.sqlite").c_str(), 0644);
    ::chmod(ro.c_str(), 0555);

    // The folder's mode 0555 bars new files, and SQLite needs to put its journal or write-ahead
    // log beside the store to save. The 0755 above it still lets another user get this far.
    RunResult r = RunGame({"--headless", "--frames", "60", "--data-dir", ro.string()}, user);
    ::chmod(ro.c_str(), 0700);
    // 126: cannot become that user; 127: the build folder is not open to them
    // (a checkout under a root-only home).
    if (r.exitCode == 126 || (user >= 0 && r.exitCode == 127)) {
        GTEST_SKIP() << "cannot run the game as an ordinary user here";
    }
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(HasErrorLine(r.err, "progress will not be saved")) << r.err;
    EXPECT_EQ(ReadAll(ro / "prefs.sqlite"), before) << "the store changed";
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(ro)) {
        movedAside |= entry.path().filename().string().find("corrupt") != std::string::npos;
    }
    EXPECT_FALSE(movedAside) << "a store that is only read-only was treated as damaged";
    // Possible because the folder was made writable again right after the run.
    fs::remove_all(dir);
}

TEST(BadInput, UnknownOrMalformedFlagsExitWithCode2AndAUsageLine) {
    // Covers unknown flags, a bare word, missing or empty values, and numbers that are malformed
    // or out of range. In the last row a bad flag follows good ones, so the whole line has to be
    // checked before the game starts.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-x"},
        {"frames"},
        {"--frames"},
        {"--frames", "abc"},
        {"--frames", "-3"},
        {"--frames", "12abc"},
        {"--frames", "99999999999999999999"},
        {"--soak", "0"},
        {"--soak", "many"},
        {"--seed", "1.5"},
        {"--seed"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--lang"},
        {"--screenshot-frame", "0"},
        {"--ads-a=fill=often"},
        {"--ads-b=bogus=1"},
        {"--headless", "--frames", "5", "--what"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        // If the game accepted one of these lines and ran on, the limit of 10 s would turn that
        // into exit code -1 instead of a hanging test.
        const RunResult r = RunGame(args, -1, 10);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.err.rfind("vornfruit: ", 0), 0u) << "no message first:\n" << r.err;
        // The leading newline requires the usage text to start a line of its own, after the
        // message.
        EXPECT_NE(r.err.find("\nusage: vornfruit"), std::string::npos) << "no usage line:\n" << r.err;
    }
}

}  // namespace
