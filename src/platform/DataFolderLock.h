// One copy of the game per data folder: an advisory lock (flock) on a lock
// file in the folder, held for the life of the process. The kernel lets go
// however the process ends, so a crash or a kill never leaves the folder
// locked; the file is opened close-on-exec, so a program the game starts (a
// browser) holds nothing.
#pragma once

#include <string>

class DataFolderLock {
public:
    enum class Result { Locked, HeldElsewhere, Unavailable };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "vornfruit.lock";

    // Takes the lock on dir without waiting. Unavailable (with why): the
    // lock file cannot be opened or is not a regular file.
    Result Acquire(const std::string& dir, std::string& why);

private:
    int fd_ = -1;
};
