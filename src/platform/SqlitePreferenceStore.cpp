// SQLite preference store.
#include "platform/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/Log.h"

namespace {

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Preferences: ") + sql + ": " + (err ? err : "unknown error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

enum class OpenError { None, Damaged, Unavailable };

// Opens the database and checks that it is one we can use. Damaged means the
// file is not a usable database (move it aside); Unavailable means it could
// not be opened for writing at all (permissions, a read-only disk, a lock).
sqlite3* TryOpen(const std::string& path, int flags, std::string& why, OpenError& error) {
    sqlite3* db = nullptr;
    error = OpenError::None;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        error = (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) ? OpenError::Damaged : OpenError::Unavailable;
        sqlite3_close(db);
        return nullptr;
    }
    // Another copy of the game may hold the lock briefly.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(st, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    if (!ok) {
        why = rc == SQLITE_ROW ? "integrity check failed" : sqlite3_errmsg(db);
        const int primary = rc & 0xff;
        error = (rc == SQLITE_ROW || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? OpenError::Damaged
                                                                                            : OpenError::Unavailable;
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
            const int primary = rc & 0xff;
            error = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? OpenError::Damaged
                                                                            : OpenError::Unavailable;
        }
    }
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->path_ = path;
    std::string why;
    OpenError error;
    const int rw = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    store->db_ = TryOpen(path, rw, why, error);
    if (store->db_ && !store->Load()) {
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        store->values_.clear();
        why = "unreadable contents";
        error = OpenError::Damaged;
    }
    if (!store->db_ && error == OpenError::Damaged && FileExists(path)) {
        // Keep the damaged file for inspection; never delete a player's data.
        const std::string aside = path + ".corrupt-" + Timestamp();
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            std::remove((path + "-wal").c_str());
            std::remove((path + "-shm").c_str());
            store->movedAside_ = aside;
            Log::Error("Preferences: store \"" + path + "\" is damaged (" + why + "); moved aside to \"" + aside +
                       "\", starting from defaults");
            store->db_ = TryOpen(path, rw, why, error);
        } else {
            Log::Error("Preferences: store \"" + path + "\" is damaged (" + why + ") and cannot be moved aside");
        }
    }
    if (!store->db_ && error == OpenError::Unavailable && FileExists(path)) {
        // Not writable (read-only disk or folder): still show the saved values.
        if (sqlite3* ro = TryOpen(path, SQLITE_OPEN_READONLY, why, error)) {
            store->db_ = ro;
            store->Load();
            sqlite3_close(ro);
            store->db_ = nullptr;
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
    if (db_) sqlite3_close(db_);
}

bool SqlitePreferenceStore::Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!key) continue;
        if (sqlite3_column_int(st, 1) == 0) {
            // Only a whole number in the int range is an int preference; anything
            // else was not written by us, and truncating it would invent a value.
            const int64_t v = sqlite3_column_int64(st, 2);
            if (sqlite3_column_type(st, 2) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                Log::Error(std::string("Preferences: \"") + key + "\" holds " + (text ? text : "nothing") +
                           ", not a 32-bit whole number; ignored");
                continue;
            }
            values_[key] = static_cast<int>(v);
        } else {
            const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            values_[key] = std::string(s ? s : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::Save() {
    if (!db_) return false;
    if (dirty_.empty()) return true;
    if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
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
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (!ok) {
        Log::Error(std::string("Preferences: save failed: ") + sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (!Exec(db_, "COMMIT")) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}
