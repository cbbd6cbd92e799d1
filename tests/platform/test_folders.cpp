// Where the game's folders go: the XDG folder when it is an absolute path,
// else under the home, which comes from the password database when HOME is
// unset or not an absolute path; never under the working folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Folders.h"

namespace {

// Sets or unsets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, TheUserFolderComesFromXdgThenHomeThenTheAccountAndIsNeverRelative) {
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw && pw->pw_dir && pw->pw_dir[0] == '/') << "this account has no home folder";
    const std::string account = pw->pw_dir;
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"an absolute XDG folder", "/srv/data", "/home/p", "/srv/data/vornfruit"},
        {"a relative XDG folder is ignored", "data", "/home/p", "/home/p/.local/share/vornfruit"},
        {"HOME", nullptr, "/home/p", "/home/p/.local/share/vornfruit"},
        {"no HOME", nullptr, nullptr, account + "/.local/share/vornfruit"},
        {"an empty HOME", nullptr, "", account + "/.local/share/vornfruit"},
        {"a relative HOME", nullptr, ".", account + "/.local/share/vornfruit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(Folders::UserFolder("XDG_DATA_HOME", ".local/share"), c.expected);
    }
}

}  // namespace
