// Folders the game keeps its files in.
#include "platform/Folders.h"

#include <sys/stat.h>

#include <cerrno>

bool Folders::MakeUserOnly(const std::string& dir) {
    if (dir.empty()) return false;
    for (size_t pos = 0; pos != std::string::npos;) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), pos == std::string::npos ? 0700 : 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A folder made earlier with looser rights holds the save too.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}
