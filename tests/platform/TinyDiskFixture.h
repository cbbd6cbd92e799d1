// A disk of 128 KiB of its own for a test: a tmpfs mounted in a mount namespace
// private to the test process, so nothing outside it sees the disk and the
// disk goes away with the process even if the test dies. Needs root (SQLite
// resolves every path it opens, so a disk in a child's namespace reached
// through /proc/<child>/root would not do).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class TinyDisk {
public:
    TinyDisk() {
        if (::geteuid() != 0) {
            why_ = "mounting a disk of the test's own needs root";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why_ = std::string("no mount namespace of the test's own: ") + std::strerror(errno);
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "vf-tinydisk-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            why_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=128k,mode=0700") != 0) {
            why_ = std::string("cannot mount a small disk: ") + std::strerror(errno);
            ::rmdir(dir_.c_str());
            dir_.clear();
            return;
        }
        mounted_ = true;
    }
    ~TinyDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        if (!dir_.empty()) ::rmdir(dir_.c_str());
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool Ready() const { return mounted_; }
    const std::string& Why() const { return why_; }
    const std::string& Dir() const { return dir_; }

private:
    bool mounted_ = false;
    std::string dir_, why_;
};
