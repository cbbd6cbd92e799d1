// Key-value preference store. Game code uses the static PlayerPrefs facade;
// the backing store is the SQLite file in the data dir, or memory in tests.
// Writes are staged until Save(), which commits them atomically.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    // A missing key, or a key holding text that is not exactly a 32-bit whole
    // number, reads as defaultValue (the latter with an error line).
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // A missing key reads as defaultValue; one holding an int, as its
    // decimal text.
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Makes every staged write durable; false (and an error line) on failure.
    virtual bool Save() = 0;
};

// A store whose current values live in a map; writes are remembered as
// dirty until the concrete store's Save() has made them durable.
class MapPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, std::string>;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;

protected:
    std::map<std::string, Value> values_;
    std::map<std::string, Value> dirty_;

private:
    void Set(const std::string& key, Value value);
};

// In-memory store for tests and for when no file can be opened. Save() records
// a committed snapshot, so tests can tell saved from unsaved writes.
class MemoryPreferenceStore : public MapPreferenceStore {
public:
    bool Save() override;

    const std::map<std::string, Value>& Saved() const { return saved_; }
    int SaveCount() const { return saveCount_; }

private:
    std::map<std::string, Value> saved_;
    int saveCount_ = 0;
};

// A store kept in memory whose every save fails: for a run that cannot or
// must not write its data folder. Play goes on and the player is told.
class UnsavedPreferenceStore : public MapPreferenceStore {
public:
    bool Save() override { return false; }
};

class PlayerPrefs {
public:
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool Save();

    // How saving goes: failing from a failed Save() until one succeeds; while
    // failing, what was written since the last good save is not on disk. The
    // player is told once per failing run; the teller marks it told, and a
    // good save clears both.
    static bool SaveFailing();
    static bool SaveFailureTold();
    static void MarkSaveFailureTold();

    // Installs the store the facade uses (the app: SQLite; tests: memory).
    static void Use(std::shared_ptr<PreferenceStore> store);
};
