// Preference facade and the in-memory store.
#include "platform/PlayerPrefs.h"

#include "platform/Log.h"

namespace {
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

bool MapPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int MapPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    Log::Error("Preferences: \"" + key + "\" holds text, not a whole number; reading " +
               std::to_string(defaultValue));
    return defaultValue;
}

void MapPreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_[key] = value;
}

std::string MapPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    Log::Error("Preferences: \"" + key + "\" holds a whole number, not text; reading \"" + defaultValue + "\"");
    return defaultValue;
}

void MapPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_[key] = value;
}

bool MemoryPreferenceStore::Save() {
    saved_ = values_;
    dirty_.clear();
    ++saveCount_;
    return true;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Current()->HasKey(key); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Current()->SetInt(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current()->GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current()->SetString(key, value); }
bool PlayerPrefs::Save() { return Current()->Save(); }

void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

PreferenceStore& PlayerPrefs::Store() { return *Current(); }
