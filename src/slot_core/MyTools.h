// MyTools: small static helpers of the game layer: a signed 64-bit integer kept
// in the preference store as its decimal text, and local date formatting.
#pragma once

#include <cstdint>
#include <string>

struct MyTools {
    // Stores value under key as plain decimal text ("-12", "5000000000").
    // Saving the store is the caller's job.
    static void SetLong(const std::string& key, int64_t value);

    // Reads the decimal text under key. An absent key, or text that is not
    // exactly a decimal 64-bit integer (optional leading '-', digits only, in
    // range), reads as 0 and writes an error line naming the key.
    static int64_t GetLong(const std::string& key);

    // Formats _RecTime (seconds since 1970-01-01 00:00:00 UTC) in the device's
    // local time with a strftime pattern, e.g. "%Y-%m-%d %H:%M:%S".
    static std::string ChangeTimeData(int64_t _RecTime, const std::string& _mode);
};
