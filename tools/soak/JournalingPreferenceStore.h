// A preference store that writes down every coin balance it is about to save.
// Before each Save() that carries a new value of the journaled key, it appends
// "<key>=<value>" to a journal file and flushes it to disk, and only then lets
// the real store commit. A crash test can then tell whether the balance found
// in the store after a kill is one the game really saved, and the soak knows
// which balance is durable without reopening the database every frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/PlayerPrefs.h"

class JournalingPreferenceStore : public PreferenceStore {
public:
    // journalPath "" keeps no journal file but still tracks the saved value.
    // syncJournal false skips the flush to disk (a killed process still leaves
    // what it wrote; only a machine crash needs the flush).
    JournalingPreferenceStore(std::shared_ptr<PreferenceStore> inner, const std::string& journalPath,
                              std::string key = "Vorn_Credit", bool syncJournal = true);
    ~JournalingPreferenceStore() override;
    JournalingPreferenceStore(const JournalingPreferenceStore&) = delete;
    JournalingPreferenceStore& operator=(const JournalingPreferenceStore&) = delete;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool Save() override;

    // The value of the key as of the last successful Save (or as found when
    // the store was opened); nothing when the key has never been stored.
    const std::optional<std::string>& SavedValue() const { return saved_; }
    // False once a journal line could not be written; the store still saves.
    bool JournalOk() const { return journalOk_; }
    int SaveCount() const { return saves_; }
    PreferenceStore& Inner() { return *inner_; }

private:
    bool AppendJournal(const std::string& value);

    std::shared_ptr<PreferenceStore> inner_;
    std::string key_;
    bool sync_ = true;
    int fd_ = -1;
    bool journalOk_ = true;
    std::optional<std::string> pending_;  // set since the last save
    std::optional<std::string> saved_;
    std::optional<std::string> journaled_;  // last value written to the journal
    int saves_ = 0;
};
