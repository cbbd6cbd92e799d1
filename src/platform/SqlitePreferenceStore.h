// The preference store on disk: one SQLite database in the data dir.
// Writes are staged in memory; Save() commits all of them in one transaction
// (synchronous=FULL), so a crash leaves either the old or the new values.
// A file that cannot be opened or fails its integrity check is moved aside
// under a timestamped name, logged, and a fresh store starts from defaults.
#pragma once

#include <memory>
#include <string>

#include "platform/PlayerPrefs.h"

struct sqlite3;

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

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string movedAside_;
};
