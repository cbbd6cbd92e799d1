// Preference facade and the in-memory store.
#include "platform/PlayerPrefs.h"

#include <charconv>
#include <system_error>

#include "platform/Log.h"

namespace {
std::shared_ptr<PreferenceStore>& Current() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}

// How the current store's saves go (main thread only, as every save is).
struct SaveHealth {
    bool failing = false;
    bool told = false;
};
SaveHealth g_health;
}  // namespace

bool MapPreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int MapPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    // Text holding exactly a 32-bit whole number is that number.
    const std::string& text = std::get<std::string>(it->second);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
        Log::Info("Preferences: \"" + key + "\" holds text; reading it as the whole number " + text);
        return value;
    }
    Log::Error("Preferences: \"" + key + "\" holds \"" + text + "\", not a 32-bit whole number; reading " +
               std::to_string(defaultValue));
    return defaultValue;
}

void MapPreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

std::string MapPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    // A number written by the int setter (or another program) reads as its
    // decimal text: a coin sum kept that way is still the player's.
    std::string text = std::to_string(std::get<int>(it->second));
    Log::Info("Preferences: \"" + key + "\" holds a whole number; reading it as the text \"" + text + "\"");
    return text;
}

void MapPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void MapPreferenceStore::Set(const std::string& key, Value value) {
    // The game sets many keys to what they already hold; a save with nothing
    // new in it writes nothing. (A key still waiting to be saved already holds
    // its new value here.)
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_[key] = std::move(value);
}

bool MemoryPreferenceStore::Save() {
    saved_ = values_;
    dirty_.clear();
    ++saveCount_;
    return true;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Current()->HasKey(key);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Current()->GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Current()->SetInt(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current()->GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Current()->SetString(key, value);
}
bool PlayerPrefs::Save() {
    const bool saved = Current()->Save();
    if (saved) g_health = {};
    g_health.failing = !saved;
    return saved;
}

bool PlayerPrefs::SaveFailing() {
    return g_health.failing;
}
bool PlayerPrefs::SaveFailureTold() {
    return g_health.told;
}
void PlayerPrefs::MarkSaveFailureTold() {
    g_health.told = g_health.failing;
}

void PlayerPrefs::Use(std::shared_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
    g_health = {};
}
