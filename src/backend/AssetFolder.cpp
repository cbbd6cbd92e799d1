// Finding a complete set of the game's pictures.
#include "backend/AssetFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Locates the picture folder by testing candidates in order. Find asks Candidates for the list,
// based on the running binary's path, and returns the first folder IsComplete accepts, collecting
// what each rejected one lacked for the error text. This helper resolves links and dots before
// comparing, and a path that cannot be resolved counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

std::string RunningBinary() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

namespace AssetFolder {

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
#include "vf_asset_names.inc"
    };
    return names;
}

std::vector<std::string> Candidates(const std::string& exePath, const std::string& given) {
    // A given folder is the only candidate, so a wrong one ends in an error instead of a silent
    // fallback.
    if (!given.empty()) return {given};
    const fs::path exeDir = fs::path(exePath).parent_path();
    // A binary in /opt/game/bin looks in /opt/game/share/vornfruit/assets.
    std::vector<std::string> out = {(exeDir / ".." / "share" / "vornfruit" / "assets").lexically_normal().string()};
    if (SameFolder(exeDir, VF_BINARY_DIR)) out.push_back(VF_ASSET_DIR_BUILD);
    return out;
}

bool IsComplete(const std::string& dir, std::string* missing) {
    for (const std::string& name : Names()) {
        struct stat st {};
        // stat follows links, so a link to a regular file counts as present.
        if (::stat((dir + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (missing) *missing = name;
            return false;
        }
    }
    return true;
}

std::string Find(const std::string& given, std::string* error) {
    std::string tried;
    for (const std::string& dir : Candidates(RunningBinary(), given)) {
        std::string missing;
        if (IsComplete(dir, &missing)) return dir;
        tried += (tried.empty() ? "" : ", ") + dir + " (no " + missing + ")";
    }
    if (error) *error = "no complete set of the game's pictures found; tried " + tried;
    return "";
}

}  // namespace AssetFolder
