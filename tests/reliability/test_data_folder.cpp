// The data folder from outside the game: one copy of the game per folder, a
// folder the game did not make keeps its permissions, no home means no save
// under the working folder, and a pipe where the store should be cannot hang
// start-up. Each runs the real executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFiles.h"

// Each test fills a Launch with arguments, environment, working folder and user, runs the real
// executable with it, and judges the game by its exit code, its captured standard error, and what
// it leaves on disk or shows in /proc. Start forks the process, Finish waits for it and collects
// its output, and RunGame joins the two for a game that ends by itself. They are separate so that
// one game can be kept running while others are launched. A started game has to be passed to
// Finish once, since that reaps the process and deletes its error file.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The mask 07777 keeps the setuid, setgid and sticky bits along with the permissions, so 01777
// does not read as 0777. A missing path gives 0, which matches none of the expected modes. Links
// are followed.
mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

struct Launch {
    std::vector<std::string> args;
    std::vector<std::string> env;  // empty: this process's environment
    fs::path cwd;                  // empty: this process's
    int asUser = -1;               // >= 0: run as that user (needs root)
};

struct Game {
    pid_t pid = -1;
    fs::path errFile;
};

// The argument and environment arrays are built before the fork, so the child only makes system
// calls before execve. They point into l and binary, which outlive the call.
Game Start(const Launch& l) {
    // The counter and the process id together keep error files apart, both for two games alive at
    // once and for test processes running in parallel.
    static int runs = 0;
    Game g;
    g.errFile = fs::temp_directory_path() /
                ("vornfruit-folder-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + ".err");
    const std::string binary = std::string(VF_BINARY_DIR) + "/vornfruit";
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : l.env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char** env = l.env.empty() ? environ : envp.data();
    // Opened before the child changes user, so the game can write its errors even as an account
    // that could not open this file.
    const int errFd = ::open(g.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nullFd = ::open("/dev/null", O_WRONLY);
    g.pid = ::fork();
    if (g.pid == 0) {
        ::dup2(nullFd, 1);
        ::dup2(errFd, 2);
        // The group goes first: once setuid has given up root, setgid would be refused. The codes
        // 125, 126 and 127 tell a failed chdir, user switch and execve apart, and _exit leaves the
        // test process's copied buffers and exit handlers alone.
        if (l.asUser >= 0 &&
            (::setgid(static_cast<gid_t>(l.asUser)) != 0 || ::setuid(static_cast<uid_t>(l.asUser)) != 0)) {
            ::_exit(126);
        }
        if (!l.cwd.empty() && ::chdir(l.cwd.c_str()) != 0) ::_exit(125);
        ::execve(binary.c_str(), argv.data(), env);
        ::_exit(127);
    }
    ::close(errFd);
    ::close(nullFd);
    return g;
}

struct Result {
    int exitCode = -1;  // -1: killed
    std::string err;
};

Result Finish(const Game& g, int seconds = 20) {
    Result r;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // waitpid has no time limit of its own, so it is polled; 0 means the game is still running.
    while (::waitpid(g.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(g.pid, SIGKILL);
            ::waitpid(g.pid, &status, 0);
            r.err = "(killed after " + std::to_string(seconds) + " s)\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A game ended by a signal keeps -1, so a crash and a timeout both fail a check for exit code
    // 0.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err += ReadAll(g.errFile);
    fs::remove(g.errFile);
    return r;
}

Result RunGame(const Launch& l, int seconds = 20) {
    return Finish(Start(l), seconds);
}

Launch Args(std::vector<std::string> args) {
    Launch l;
    l.args = std::move(args);
    return l;
}

TEST(DataFolder, ASecondCopyOnTheSameFolderIsRefusedUntilTheFirstHasEnded) {
    const fs::path dir = TempDir("onecopy");
    ASSERT_FALSE(dir.empty());
    const fs::path data = dir / "data";
    // The link dangles until the first game makes the folder. It gives the folder a second name,
    // so a lock that compared path text would miss the clash.
    fs::create_symlink(data, dir / "same");
    const Game first = Start(Args({"--headless", "--frames", "100000000", "--data-dir", data.string()}));
    // Waits up to about ten seconds, 2000 times 5 ms. Launching the second copy sooner could let
    // it win the folder.
    ASSERT_GT(first.pid, 0);
    // Up and playing: its store has been written.
    for (int i = 0; i < 2000 && !fs::exists(data / "prefs.sqlite-wal"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(data / "prefs.sqlite-wal"));

    for (const fs::path& folder : {data, dir / "same"}) {
        SCOPED_TRACE(folder.string());
        const Result second = RunGame(Args({"--headless", "--frames", "30", "--data-dir", folder.string()}));
        EXPECT_NE(second.exitCode, 0) << second.err;
        // The exit code alone would also be nonzero after a crash or a timeout, so the message has
        // to show the refusal.
        EXPECT_NE(second.err.find("another copy of the game is using"), std::string::npos) << second.err;
    }

    // The lock is not handed to programs the game starts (a browser).
    bool cloexec = false, found = false;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(first.pid) + "/fd")) {
        std::error_code ec;
        // A descriptor closed during the listing gives an error and an empty name, and is passed
        // over.
        if (fs::read_symlink(fd.path(), ec).filename() != "vornfruit.lock") continue;
        found = true;
        const std::string info =
            ReadAll("/proc/" + std::to_string(first.pid) + "/fdinfo/" + fd.path().filename().string());
        const size_t at = info.find("flags:");
        // The kernel prints these flags in octal. On x86-64, "flags: 02100002" contains 02000000,
        // which is O_CLOEXEC, so the result is true.
        cloexec = at != std::string::npos && (std::stoul(info.substr(at + 6), nullptr, 8) & O_CLOEXEC) != 0;
    }
    EXPECT_TRUE(found) << "no lock file held open";
    EXPECT_TRUE(cloexec) << "the lock would be inherited";

    // Killed, the first copy holds nothing: the next launch plays.
    ::kill(first.pid, SIGKILL);
    // Waits until the killed process is really gone before the next launch; its exit code does not
    // matter here.
    Finish(first);
    const Result next = RunGame(Args({"--headless", "--frames", "30", "--data-dir", data.string()}));
    EXPECT_EQ(next.exitCode, 0) << next.err;
    fs::remove_all(dir);
}

TEST(DataFolder, AnExistingFolderTheGameDidNotMakeKeepsItsPermissions) {
    struct Case {
        const char* what;
        mode_t mode;
        bool viaLink;
        bool warned;  // open to other users
    };
    const Case cases[] = {
        {"a shared folder with the sticky bit", 01777, false, true},
        {"a group folder with setgid", 02770, false, true},
        {"a folder others can read", 0755, false, true},
        {"a folder reached through a link", 0750, true, true},
        {"a private folder", 0700, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = TempDir("given");
        ASSERT_FALSE(dir.empty());
        const fs::path folder = dir / "folder";
        fs::create_directory(folder);
        // Set with chmod because the mode of a newly created folder is cut down by the umask.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        fs::path given = folder;
        if (c.viaLink) {
            given = dir / "link";
            fs::create_symlink(folder, given);
        }
        const Result r = RunGame(Args({"--headless", "--frames", "30", "--data-dir", given.string()}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ModeOf(folder), c.mode) << "the folder's permissions were changed";
        EXPECT_EQ(r.err.find("open to other users") != std::string::npos, c.warned) << r.err;
        EXPECT_EQ(ModeOf(folder / "prefs.sqlite"), 0600u) << "the store is not user-only";
        fs::remove_all(dir);
    }
}

TEST(DataFolder, WithoutAHomeTheSaveNeverGoesUnderTheWorkingFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as an account without a home folder";
    // nobody's home is /nonexistent: the game must look it up and fail to
    // make its folder there, not fall back to the working folder.
    if (fs::exists("/nonexistent")) GTEST_SKIP() << "/nonexistent exists here";
    const fs::path dir = TempDir("nohome");
    ASSERT_FALSE(dir.empty());
    // Any user may write here, so an empty folder afterwards means the game did not try, not that
    // it was refused.
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    Launch l = Args({"--headless", "--frames", "30"});
    // HOME is left out on purpose. The list must not be empty, or Start would pass on this
    // process's environment, HOME included.
    l.env = {"PATH=/usr/bin:/bin", "LANG=C"};
    l.cwd = dir;
    l.asUser = 65534;
    const Result r = RunGame(l);
    // 126 means the user switch failed and 127 that nobody could not execute the binary; neither
    // says anything about the game.
    if (r.exitCode == 126 || r.exitCode == 127) GTEST_SKIP() << "cannot run the game as nobody here";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(dir)) << "something was saved under the working folder";
    EXPECT_NE(r.err.find("/nonexistent/.local/share/vornfruit"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

TEST(DataFolder, APipeWhereTheStoreShouldBeIsRefusedAndTheGamePlaysOn) {
    const fs::path dir = TempDir("fifo");
    ASSERT_FALSE(dir.empty());
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. The
    // 15 second limit turns such a hang into exit code -1.
    ASSERT_EQ(::mkfifo((dir / "prefs.sqlite").c_str(), 0600), 0);
    const Result r = RunGame(Args({"--headless", "--frames", "30", "--data-dir", dir.string()}), 15);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
