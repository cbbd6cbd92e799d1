// MyTools: 64-bit values in the preference store, and local time formatting.
#include "slot_core/MyTools.h"

#include <charconv>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

void MyTools::SetLong(const std::string& key, int64_t value) {
    PlayerPrefs::SetString(key, std::to_string(value));
}

int64_t MyTools::GetLong(const std::string& key) {
    // An absent key is told apart from a stored 0 only by the log line, so callers for whom
    // absence is normal test HasKey first.
    if (!PlayerPrefs::HasKey(key)) {
        Log::Error("MyTools.GetLong: no value stored under \"" + key + "\", reading 0");
        return 0;
    }
    const std::string text = PlayerPrefs::GetString(key);
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // All of the text must be consumed: "12x" parses as 12 but leaves end at the x, and reads as
    // 0. A value beyond 64 bits sets ec.
    if (ec != std::errc() || end != last || text.empty()) {
        Log::Error("MyTools.GetLong: \"" + key + "\" holds \"" + text + "\", not a decimal 64-bit integer, reading 0");
        return 0;
    }
    return value;
}

std::string MyTools::ChangeTimeData(int64_t _RecTime, const std::string& _mode) {
    return Clock::FormatLocal(_RecTime, _mode);
}
