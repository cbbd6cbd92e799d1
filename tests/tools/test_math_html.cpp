// vornfruit-math --html: the page stands alone (no scripts, nothing fetched)
// and, rendered by a headless Chromium, holds every chart with its marks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs args (no shell) and returns its exit status; stdout goes to `out`.
int RunProcess(const std::vector<std::string>& args, std::string* out) {
    // Index 0 is the read end and index 1 the write end. A failed pipe gives -1, the same value as
    // a child that did not exit normally, so callers only compare with 0.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // The pipe's write end becomes stdout before both originals are closed; stderr goes to
        // /dev/null so browser chatter stays out of the test output.
        dup2(pipeFds[1], 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // argv borrows the characters of args, which outlive the exec call, and execvp needs the
        // closing null pointer to find the end of the list.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // While the parent still held this write end, the read loop below would never see end of file.
    close(pipeFds[1]);
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after draining the pipe: a child with more output than the pipe holds blocks
    // on its write, and waiting first would hang both sides.
    waitpid(pid, &status, 0);
    if (out) *out = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The chromium of the test packages, found on PATH.
std::string Chromium() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    // Directories are tried in PATH order, and within one directory "chromium" wins over
    // "chromium-browser".
    for (std::string dir; std::getline(dirs, dir, ':');) {
        for (const char* name : {"chromium", "chromium-browser"}) {
            const fs::path p = fs::path(dir) / name;
            if (access(p.c_str(), X_OK) == 0) return p.string();
        }
    }
    return "";
}

// GoogleTest builds a new fixture object for each test, so each one runs the tool again and gets
// its own directory and page.
class MathHtml : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vornfruit-mathhtml-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the
        // directory's real name can be read from pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        page_ = dir_ / "report.html";
        const std::string tool = std::string(VF_BINARY_DIR) + "/vornfruit-math";
        // A fatal failure here keeps the test body from running, so the tests never look at a page
        // from a failed run.
        ASSERT_EQ(RunProcess({tool, "--no-progress", "--workers", "2", "--html", page_.string()}, nullptr), 0);
        std::ifstream in(page_, std::ios::binary);
        html_.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_, page_;
    std::string html_;
};

const char* const kCharts[] = {"hit-rate-by-kind", "return-by-kind", "losing-streaks", "win-distribution",
                               "compare-strategies"};

TEST_F(MathHtml, PageStandsAloneWithTheReportTables) {
    ASSERT_FALSE(html_.empty());
    EXPECT_EQ(Count(html_, "<script"), 0u);
    EXPECT_EQ(Count(html_, "<link"), 0u);
    // The leading space limits the match to an attribute named exactly src, so something like
    // data-src= would not count; the same goes for href below.
    EXPECT_EQ(Count(html_, " src="), 0u);
    EXPECT_EQ(Count(html_, " href="), 0u);
    for (const char* heading : {"Per kind of spin", "Long run", "Win distribution", "Compare game",
                                "Forced line by line", "Return to player as exact fractions"}) {
        EXPECT_NE(html_.find(heading), std::string::npos) << heading;
    }
    EXPECT_GE(Count(html_, "<table>"), 6u);
}

TEST_F(MathHtml, ChromiumRendersEveryChartWithItsMarks) {
    const std::string chromium = Chromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it): page not rendered";
    const std::string url = "file://" + page_.string();
    // The browser profile lives under dir_, so TearDown removes it together with the page and the
    // screenshot.
    const std::vector<std::string> flags = {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                            "--user-data-dir=" + (dir_ / "profile").string()};
    // timeout ends a browser that hangs after 120 seconds and then exits with a non-zero status,
    // so a hang fails the check on RunProcess instead of blocking the suite.
    std::vector<std::string> dump = {"timeout", "120", chromium};
    dump.insert(dump.end(), flags.begin(), flags.end());
    dump.insert(dump.end(), {"--dump-dom", url});
    std::string dom;
    ASSERT_EQ(RunProcess(dump, &dom), 0) << "chromium --dump-dom failed";
    ASSERT_FALSE(dom.empty());
    // The DOM as the browser parsed it, not the file: every chart and its marks.
    EXPECT_EQ(Count(dom, "<svg class=\"chart\""), std::size(kCharts));
    for (const char* id : kCharts) EXPECT_NE(dom.find("id=\"" + std::string(id) + "\""), std::string::npos) << id;
    // The class value is left open so that bars with further classes match as well; the minimum is
    // 5 + 5 + 5 + 12 = 27.
    EXPECT_GE(Count(dom, "<rect class=\"bar"), 5u + 5u + 5u + 4u * 3u);
    EXPECT_GE(Count(dom, "<circle class=\"dot\""), 700u) << "one dot per distinct win of the long run";

    const fs::path shot = dir_ / "report.png";
    std::vector<std::string> screenshot = {"timeout", "120", chromium};
    screenshot.insert(screenshot.end(), flags.begin(), flags.end());
    screenshot.insert(screenshot.end(), {"--window-size=1280,2600", "--screenshot=" + shot.string(), url});
    ASSERT_EQ(RunProcess(screenshot, nullptr), 0) << "chromium --screenshot failed";
    std::ifstream png(shot, std::ios::binary);
    // Eight zero bytes to start with: if the file is missing or too short, what stays in head
    // cannot equal the PNG signature.
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(fs::file_size(shot), 50'000u) << "a picture of tables and charts, not a blank page";
}

}  // namespace
