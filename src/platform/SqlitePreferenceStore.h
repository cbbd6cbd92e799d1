// The preference store on disk: one SQLite database in the data dir.
// Writes are staged in memory; Save() commits all of them in one transaction
// (synchronous=FULL), so a crash leaves either the old or the new values.
// A save that cannot be made (disk full, read-only, the write lock held by
// another connection for more than a moment) fails at once and keeps what it
// staged, so the next save tries all of it again.
// A file that cannot be opened, fails its integrity check or has a damaged
// write-ahead log is moved aside with its log files under a timestamped name
// no other set holds, logged, and a fresh store starts from defaults.
// Something that is not a regular file is refused and left alone.
#pragma once

#include <memory>
#include <string>

#include "platform/PlayerPrefs.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePreferenceStore : public MapPreferenceStore {
public:
    // Opens (or creates) the store at path. Never fails: when the file is
    // unusable even after moving it aside, the store works in memory only and
    // IsPersistent() is false.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& path);
    ~SqlitePreferenceStore() override;

    bool Save() override;

    bool IsPersistent() const { return db_ != nullptr; }
    // Where a damaged file was moved, or "" when none was.
    const std::string& MovedAsidePath() const { return movedAside_; }

private:
    SqlitePreferenceStore() = default;
    bool Load();
    // Writes the staged values in one transaction; "" or why it failed.
    std::string Commit();
    // Steps st (prepared from sql the first time) once; "" or why it failed.
    std::string Run(sqlite3_stmt*& st, const char* sql);
    void Close();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    int failedSaves_ = 0;  // in a row, so that a long failure logs once
    std::string path_;
    std::string movedAside_;
};
