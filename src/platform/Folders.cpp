// Folders the game keeps its files in.
#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Finds, creates and checks the per-user folders. An absolute path in the given XDG variable wins;
// otherwise the fallback is joined to the home folder, taken from HOME or the user database.
// Relative values are ignored, and an empty result means no folder was found, which MakeUserOnly
// refuses.
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return "";
}

}  // namespace

std::string Folders::UserFolder(const char* xdgVar, const char* fallback) {
    if (const char* xdg = std::getenv(xdgVar); xdg && *xdg == '/') return std::string(xdg) + "/vornfruit";
    const std::string home = Home();
    return home.empty() ? "" : home + "/" + fallback + "/vornfruit";
}

bool Folders::MakeUserOnly(const std::string& dir) {
    if (dir.empty()) return false;
    for (size_t pos = 0; pos != std::string::npos;) {
        // Starting past the last slash skips the root: "/a/b" makes "/a", then the whole path.
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    // mkdir also reports EEXIST for a plain file, so the final type is checked here.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Folders::OpenToOthers(const std::string& dir) {
    struct stat st {};
    // The mask 077 covers group and others; a failed stat also gives "".
    if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return "";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "data folder \"" + dir + "\" is open to other users (mode " + mode +
           "); its permissions are left as they are";
}
