// The soak as CI runs it, only shorter: `vornfruit --headless --soak N` plays
// from launch on a fresh store, finds every coin accounted for, and a second
// run with the same seed on another fresh store plays exactly the same game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFiles.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Outcome Soak(const std::string& spins, const std::string& seed) {
    std::string pattern = (fs::temp_directory_path() / "vornfruit-soakrun-XXXXXX").string();
    Outcome o;
    if (!::mkdtemp(pattern.data())) return o;
    const fs::path dir = pattern;
    const std::string binary = std::string(VF_BINARY_DIR) + "/vornfruit";
    std::vector<std::string> args = {binary, "--headless", "--soak", spins, "--seed", seed, "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    }
    o.out = ReadAll(dir / "out.txt");
    o.err = ReadAll(dir / "err.txt");
    fs::remove_all(dir);
    return o;
}

TEST(SoakRun, AShortSoakAccountsForEveryCoinAndRepeatsExactlyWithTheSameSeed) {
    const Outcome first = Soak("150", "424242");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out.rfind("soak: 150 spins, ", 0), 0u) << first.out;
    EXPECT_NE(first.out.find("every coin accounted for"), std::string::npos) << first.out;
    // Every frame was checked against the store, not a sample of them.
    const size_t framesAt = first.out.find(" frames, ");
    ASSERT_NE(framesAt, std::string::npos) << first.out;
    const size_t numberAt = first.out.rfind(' ', framesAt - 1) + 1;
    const std::string frames = first.out.substr(numberAt, framesAt - numberAt);
    EXPECT_NE(first.out.find(" frames, " + frames + " of them checked against the store"), std::string::npos)
        << first.out;

    const Outcome again = Soak("150", "424242");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, first.out) << "the same seed played a different game";
}

}  // namespace
