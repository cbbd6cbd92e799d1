// UTC wall clock, injectable for tests (the app-open ad's freshness is measured
// against it). Safe to read from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    // Hours between two instants (b - a), fractional.
    static double HoursBetween(TimePoint a, TimePoint b);

    // Fake clock for tests: pins now to t until UseSystem().
    static void SetFake(TimePoint t);
    static void Advance(std::chrono::system_clock::duration d);
    static void UseSystem();

    // Unix seconds to local time formatted with a strftime pattern.
    static std::string FormatLocal(int64_t unixSeconds, const std::string& pattern);
};
