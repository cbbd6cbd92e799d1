// vornfruit-math with an enumeration worker killed mid-run: the tool says so
// and exits non-zero instead of printing figures that miss the worker's share.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// A child process of parent, or 0 when it has none yet.
pid_t ChildOf(pid_t parent) {
    // Scans every numeric entry of /proc and stops at the first whose parent matches; names such
    // as "self" turn into 0 through atoi and are skipped.
    pid_t found = 0;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
            if (pid <= 0) continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            // "pid (name) state ppid ..." where the name may hold spaces.
            const auto close = line.rfind(')');
            // A process can end between readdir and opening its stat file; the line is then empty,
            // has no parenthesis, and the entry is passed over.
            if (close == std::string::npos) continue;
            char state = 0;
            int ppid = 0;
            // Parsing starts after the last parenthesis: "41 (a) b) S 7" yields state S and parent
            // 7, whatever the name holds.
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) {
                found = pid;
                break;
            }
        }
        ::closedir(proc);
    }
    return found;
}

TEST(MathWorkers, AKilledEnumerationWorkerFailsTheReportInsteadOfPrintingPartFigures) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string tool = std::string(VF_BINARY_DIR) + "/vornfruit-math";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(tool.c_str(), tool.c_str(), "--workers", "1", "--no-progress", "--json", "--stakes", "100",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);

    pid_t worker = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every millisecond to catch the worker while it is still running, and gives up after 60
    // seconds so that a tool that never forks cannot hang the test.
    while (worker == 0 && std::chrono::steady_clock::now() < deadline) {
        worker = ChildOf(pid);
        if (worker == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(worker, 0) << "no worker process seen";
    ::kill(worker, SIGKILL);

    std::string printed;
    char buf[4096];
    // Ends once every process holding the write end has closed it, so printed is the complete
    // output before the status is collected.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The tool itself must exit normally; only its worker was killed. Status 1 also tells this
    // apart from the 127 of a failed exec.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(printed, "") << "figures printed from an incomplete enumeration";
}

}  // namespace
