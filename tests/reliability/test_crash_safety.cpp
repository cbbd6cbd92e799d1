// Crash safety: the real game process plays (vornfruit --soak: the whole game
// from launch with random ad behaviour, journaling every credit it saves) and
// is killed with SIGKILL, hundreds of times, at random moments and right in the
// middle of store saves. After every kill the store must pass SQLite's
// integrity check, hold a credit the game had actually saved (one written in
// the journal before its save), and the next launch must start from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/Boot.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GsData.h"
#include "support/Harness.h"
#include "support/TempFiles.h"
#include "tools/soak/JournalingPreferenceStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 220;

fs::path MakeTempDir() {
    // Inside the build folder: a real disk, where a save takes long enough to be hit.
    std::string pattern = std::string(VF_BINARY_DIR) + "/reliability-crash-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

struct Child {
    pid_t pid = -1;
};

Child Spawn(const std::string& binary, const std::vector<std::string>& args, const fs::path& errFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Child c;
    if (posix_spawn(&c.pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

// Waits for the child; returns its wait status.
int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

off_t FileSize(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_size : -1;
}

// Every complete "Vorn_Credit=<value>" line of the journal, in order.
std::vector<std::string> JournalValues(const fs::path& p) {
    std::vector<std::string> out;
    const std::string text = ReadAll(p);
    size_t start = 0;
    for (size_t nl = text.find('\n'); nl != std::string::npos; start = nl + 1, nl = text.find('\n', start)) {
        const std::string line = text.substr(start, nl - start);
        const std::string prefix = "Vorn_Credit=";
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    }
    return out;
}

struct StoreState {
    bool exists = false;
    std::string integrity;              // "ok" when intact
    std::optional<std::string> credit;  // as stored, absent if never saved
    int64_t pendingWin = 0;             // a win decided but not counted in yet
};

// Opens the store as the next launch would (recovering its write-ahead log).
StoreState Inspect(const fs::path& db) {
    StoreState s;
    if (!fs::exists(db)) return s;
    s.exists = true;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = std::string("cannot open: ") + (h ? sqlite3_errmsg(h) : "?");
        sqlite3_close(h);
        return s;
    }
    sqlite3_busy_timeout(h, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            s.integrity += t ? t : "";
        }
    } else {
        s.integrity = sqlite3_errmsg(h);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(h, "SELECT svalue FROM prefs WHERE key = 'Vorn_Credit'", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            s.credit = t ? t : "";
        }
    }  // no table yet: killed before the first save
    sqlite3_finalize(st);
    st = nullptr;
    // The win the game still owed when it died, which the next launch adds.
    if (sqlite3_prepare_v2(h, "SELECT svalue FROM prefs WHERE key = 'Vorn_PendingWin'", -1, &st, nullptr) ==
        SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            int64_t v = 0;
            if (t && std::from_chars(t, t + std::strlen(t), v).ec == std::errc() && v > 0) s.pendingWin = v;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return s;
}

// What the start-up screen must make of the store: the stored credit plus any
// win still owed, or 10000 when there is no credit or it comes below 100.
int64_t LaunchCreditFor(const std::optional<std::string>& stored, int64_t pendingWin) {
    if (!stored) return 10000;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(stored->data(), stored->data() + stored->size(), v);
    if (ec != std::errc() || end != stored->data() + stored->size()) v = 0;
    v = std::max<int64_t>(v, 0) + pendingWin;
    return v < 100 ? 10000 : v;
}

// The next launch, in this process: the game boots on the store as it was
// left and its start-up screen loads the credit.
int64_t NextLaunchCredit(const fs::path& dir) {
    Harness h;
    auto store = std::make_shared<JournalingPreferenceStore>(
        std::shared_ptr<PreferenceStore>(SqlitePreferenceStore::Open((dir / "prefs.sqlite").string())),
        (dir / "credit.journal").string());
    PlayerPrefs::Use(store);
    AdSdkHost::Configure(AdNetwork::A, "fill=never");
    AdSdkHost::Configure(AdNetwork::B, "fill=never");
    Boot::StartGame();
    h.Frame(0.05f);  // the start-up screen's first frame reads the store
    const int64_t credit = GsData::MyCoins;
    Boot::Shutdown();
    PlayerPrefs::Use(nullptr);
    return credit;
}

TEST(CrashSafety, EveryKillLeavesAnIntactStoreHoldingASavedCreditAndTheNextLaunchStartsFromIt) {
    const fs::path dir = MakeTempDir();
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    const fs::path db = dir / "prefs.sqlite";
    const fs::path journal = dir / "credit.journal";
    const std::string binary = std::string(VF_BINARY_DIR) + "/vornfruit";

    // Drawn up front: each in-process launch below reseeds the game's generator.
    Random::Seed(20261222);
    std::vector<int> delaysMs;
    for (int i = 0; i < kKills; ++i) delaysMs.push_back(Random::Range(3, i % 2 == 1 ? 150 : 301));
    int kills = 0, insideSave = 0, beforeFirstSave = 0, exitedEarly = 0;
    std::set<std::string> creditsSeen;
    for (int i = 0; i < kKills && !HasFailure(); ++i) {
        const std::string seed = std::to_string(1000 + i);
        const Child c = Spawn(binary, {"--headless", "--soak", "1000000", "--seed", seed, "--data-dir", dir.string()},
                              dir / "stderr.txt");
        ASSERT_GT(c.pid, 0) << "cannot start " << binary;

        // Half the kills at a random moment, half right after a credit went
        // into the journal, which is while its store save is under way.
        // The moment counts from the launch's first save (after the first
        // kill, which may come before any save at all): a slow start-up, as in
        // the sanitizer builds, must not turn the kills into kills at
        // start-up. The waits for a journal line have no clock.
        int status = 0;
        bool exited = false;
        auto awaitJournalLine = [&] {
            const off_t before = FileSize(journal);
            while (!exited && FileSize(journal) == before) {
                exited = ::waitpid(c.pid, &status, WNOHANG) == c.pid;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        };
        if (i > 0) awaitJournalLine();
        const bool onSave = i % 2 == 1;
        if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[static_cast<size_t>(i)]));
        if (onSave) awaitJournalLine();
        if (!exited) {
            ::kill(c.pid, SIGKILL);
            status = Reap(c.pid);
        }
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            // It ended by itself: only a failed check does that.
            ++exitedEarly;
            ADD_FAILURE() << "the game ended before the kill, status " << status << ":\n"
                          << ReadAll(dir / "stderr.txt");
            break;
        }
        ++kills;

        const StoreState s = Inspect(db);
        if (!s.exists || !s.credit) {
            ++beforeFirstSave;
        } else {
            ASSERT_EQ(s.integrity, "ok") << "kill " << i;
            const std::vector<std::string> saved = JournalValues(journal);
            ASSERT_NE(std::find(saved.begin(), saved.end(), *s.credit), saved.end())
                << "kill " << i << ": the store holds credit " << *s.credit << ", which the game never saved";
            if (!saved.empty() && saved.back() != *s.credit) ++insideSave;
            creditsSeen.insert(*s.credit);
        }
        const int64_t next = NextLaunchCredit(dir);
        EXPECT_EQ(next, LaunchCreditFor(s.credit, s.pendingWin))
            << "kill " << i << ": the next launch did not start from the store";
    }
    std::printf(
        "crash test: %d kills survived, %d inside a store save, %d before the first save, %zu different credits\n",
        kills, insideSave, beforeFirstSave, creditsSeen.size());
    EXPECT_EQ(exitedEarly, 0);
    EXPECT_GE(kills, 200);
    // The game really played and saved between the kills...
    EXPECT_GE(creditsSeen.size(), 20u);
    // ...and some kills came between a credit's journal line and its commit.
    EXPECT_GE(insideSave, 1);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
