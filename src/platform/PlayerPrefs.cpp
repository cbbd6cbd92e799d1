// Preference facade and the in-memory store.
#include "platform/PlayerPrefs.h"

namespace {
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return live_.count(key) != 0; }

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { live_[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { live_[key] = value; }

bool MemoryPreferenceStore::Save() {
    saved_ = live_;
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
