// SQLite preference store.
#include "platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/WalCheck.h"

namespace {

// At start-up a moment's wait for another reader costs nothing; during play a
// save must never hold up the frame, so a held lock fails it at once and the
// next change tries again.
constexpr int kOpenWaitMs = 1000;
constexpr int kSaveWaitMs = 40;

bool Exec(sqlite3* db, const char* sql, bool quiet = false) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        if (!quiet) Log::Error(std::string("Preferences: ") + sql + ": " + (err ? err : "unknown error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Clock::UtcNow());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether what is at path, if anything, is a regular file. Opened without
// blocking and looked at before SQLite sees it: a pipe would hang SQLite's
// first read forever, and a device would swallow every save.
bool RegularOrAbsent(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;  // absent, or unreadable: SQLite reports that itself
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

// Moves the store and its log files aside under one name that nothing holds
// yet, so that the kept set opens as a database again. "" when the main file
// cannot be moved.
std::string SetAside(const std::string& path, std::string& trouble) {
    const std::string stem = path + ".corrupt-" + Timestamp();
    std::string aside = stem;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (Exists(from) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) trouble = from;
    }
    return aside;
}

enum class OpenError { None, Damaged, Unavailable };

OpenError Kind(int rc) {
    const int primary = rc & 0xff;
    return (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? OpenError::Damaged : OpenError::Unavailable;
}

// Opens the database and checks that it is one we can use. Damaged means the
// file is not a usable database (move it aside); Unavailable means it could
// not be opened for writing at all (permissions, a read-only disk, a lock).
sqlite3* TryOpen(const std::string& path, int flags, std::string& why, OpenError& error) {
    sqlite3* db = nullptr;
    error = OpenError::None;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        error = Kind(rc);
        sqlite3_close(db);
        return nullptr;
    }
    // Until the file has passed its checks, closing it must not fold the log
    // into it: a store set aside is kept exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kOpenWaitMs);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    if (!ok) {
        why = rc == SQLITE_ROW ? "integrity check failed" : sqlite3_errmsg(db);
        error = rc == SQLITE_ROW ? OpenError::Damaged : Kind(rc);
    }
    sqlite3_finalize(st);
    if (ok && !(flags & SQLITE_OPEN_READONLY)) {
        rc = sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
                          " kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)",
                          nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
        if (!ok) {
            why = sqlite3_errmsg(db);
            error = Kind(rc);
        }
    }
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kSaveWaitMs);
    return db;
}

std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? text : "";
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->path_ = path;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (!RegularOrAbsent(path + suffix)) {
            Log::Error("Preferences: \"" + path + suffix +
                       "\" is not a regular file; it is left as it is and progress will not be saved");
            return store;
        }
    }
    std::string why = WalCheck::Damage(path + "-wal");
    OpenError error = why.empty() ? OpenError::None : OpenError::Damaged;
    if (!why.empty()) why = "its write-ahead log is damaged: " + why;
    const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (error == OpenError::None) store->db_ = TryOpen(path, rw, why, error);
    if (store->db_ && !store->Load()) {
        store->Close();
        store->values_.clear();
        why = "unreadable contents";
        error = OpenError::Damaged;
    }
    if (!store->db_ && error == OpenError::Damaged && Exists(path)) {
        // Keep the damaged files for inspection; never delete a player's data.
        std::string stuck;
        const std::string aside = SetAside(path, stuck);
        if (aside.empty()) {
            Log::Error("Preferences: store \"" + path + "\" is damaged (" + why + ") and cannot be moved aside");
        } else if (!stuck.empty()) {
            // A fresh store beside the old log would take that log for its own.
            store->movedAside_ = aside;
            Log::Error("Preferences: store \"" + path + "\" is damaged (" + why + "); moved aside to \"" + aside +
                       "\", but \"" + stuck + "\" cannot be moved; progress will not be saved");
            return store;
        } else {
            store->movedAside_ = aside;
            Log::Error("Preferences: store \"" + path + "\" is damaged (" + why + "); moved aside to \"" + aside +
                       "\" with its log files, starting from defaults");
            store->db_ = TryOpen(path, rw, why, error);
        }
    }
    if (!store->db_ && error == OpenError::Unavailable && Exists(path)) {
        // Not writable (read-only disk or folder): still show the saved values.
        if (sqlite3* ro = TryOpen(path, SQLITE_OPEN_READONLY, why, error)) {
            store->db_ = ro;
            store->Load();
            store->Close();
        }
    }
    if (!store->db_) {
        Log::Error("Preferences: cannot open \"" + path + "\" for writing (" + why + "); progress will not be saved");
    } else {
        ::chmod(path.c_str(), 0600);
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Close();
}

void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** st : {&begin_, &insert_, &commit_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::string SqlitePreferenceStore::Run(sqlite3_stmt*& st, const char* sql) {
    if (!st && sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string failure = sqlite3_step(st) == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(st);
    return failure;
}

bool SqlitePreferenceStore::Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) == SQLITE_NULL) continue;
        const std::string key = ColumnText(st, 0);
        if (sqlite3_column_int(st, 1) != 0) {
            values_[key] = ColumnText(st, 3);
            continue;
        }
        // An int row: a whole number in the int range is an int preference.
        // Anything else was not written by this game; it is kept as its text
        // (a coin sum beyond 32 bits stays readable as one), never truncated.
        const int64_t v = sqlite3_column_int64(st, 2);
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX) {
            values_[key] = static_cast<int>(v);
            continue;
        }
        if (sqlite3_column_type(st, 2) == SQLITE_NULL) {
            Log::Error("Preferences: \"" + key + "\" holds nothing; ignored");
            continue;
        }
        const std::string text = ColumnText(st, 2);
        Log::Error("Preferences: \"" + key + "\" holds " + text + ", not a 32-bit whole number; kept as text");
        values_[key] = text;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::Save() {
    if (!db_) return false;
    if (dirty_.empty()) return true;
    const std::string failure = Commit();
    if (!failure.empty()) {
        if (++failedSaves_ == 1) {
            Log::Error("Preferences: save failed (" + failure +
                       "); progress is not being saved, trying again on the next change");
        }
        // A failed statement may have ended the transaction already.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", true);
        return false;
    }
    if (failedSaves_ > 0) {
        Log::Info("Preferences: saved again after " + std::to_string(failedSaves_) + " failed saves");
        failedSaves_ = 0;
    }
    dirty_.clear();
    return true;
}

std::string SqlitePreferenceStore::Commit() {
    // The statements are kept from one save to the next: parsing them again
    // cost more than writing the values.
    if (std::string failure = Run(begin_, "BEGIN IMMEDIATE"); !failure.empty()) return failure;
    if (!insert_ &&
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)", -1,
                           &insert_, nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(db_);
    }
    sqlite3_stmt* st = insert_;
    std::string failure;
    for (auto it = dirty_.begin(); failure.empty() && it != dirty_.end(); ++it) {
        sqlite3_bind_text(st, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        if (const int* v = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(st, 2, 0);
            sqlite3_bind_int64(st, 3, *v);
            sqlite3_bind_null(st, 4);
        } else {
            sqlite3_bind_int(st, 2, 1);
            sqlite3_bind_null(st, 3);
            sqlite3_bind_text(st, 4, std::get<std::string>(it->second).c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE) failure = sqlite3_errmsg(db_);
        sqlite3_reset(st);
    }
    sqlite3_clear_bindings(st);
    if (failure.empty()) failure = Run(commit_, "COMMIT");
    return failure;
}
