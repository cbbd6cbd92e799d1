// A kill in the middle of a save leaves the write-ahead log cut short inside
// its last transaction. That is not damage: the store opens as it was after
// the last finished save and nothing is set aside. The real game is killed
// with SIGKILL many times while it saves, and the store is opened by the
// game's own code first, before anything else can fold the log away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Random.h"
#include "platform/SqlitePreferenceStore.h"
#include "support/Harness.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 60;

TEST(WalAfterKill, AKillDuringASaveNeverLooksLikeADamagedLog) {
    std::string pattern = std::string(VF_BINARY_DIR) + "/reliability-walkill-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    const std::string binary = std::string(VF_BINARY_DIR) + "/vornfruit";
    Random::Seed(20261224);
    std::vector<int> delaysMs;
    for (int i = 0; i < kKills; ++i) delaysMs.push_back(Random::Range(5, 200));
    int withLog = 0;
    for (int i = 0; i < kKills && !HasFailure(); ++i) {
        const std::string seed = std::to_string(500 + i);
        std::vector<std::string> args = {binary,   "--headless", "--soak",     "1000000",
                                         "--seed", seed,         "--data-dir", dir.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The kill is meant for a game that is saving: its start-up (slower
        // in the sanitizer builds) is waited out until the log has grown.
        // No clock: a game that never saves is caught by the exit check below
        // or by the test's own time limit.
        const fs::path wal = dir / "prefs.sqlite-wal";
        std::error_code ec;
        int status = 0;
        bool exited = false;
        while (!exited && (fs::file_size(wal, ec) == static_cast<std::uintmax_t>(0) || ec)) {
            exited = ::waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[static_cast<size_t>(i)]));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << i << ": the game ended by itself, status " << status;

        const fs::path db = dir / "prefs.sqlite";
        if (!fs::exists(db)) continue;
        withLog += fs::exists(db.string() + "-wal") && fs::file_size(db.string() + "-wal") > 0;
        Harness h;
        auto store = SqlitePreferenceStore::Open(db.string());
        EXPECT_EQ(store->MovedAsidePath(), "") << "kill " << i << "\n" << h.LogTail();
        EXPECT_TRUE(store->IsPersistent()) << "kill " << i << "\n" << h.LogTail();
    }
    std::printf("write-ahead log after kill: %d kills, %d left a log to read\n", kKills, withLog);
    EXPECT_GE(withLog, kKills / 2);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
