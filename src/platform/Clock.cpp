// Clock implementation: the fake time is one atomic tick count.
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fakeTicks{0};
}  // namespace

Clock::TimePoint Clock::UtcNow() {
    // Pairs with the release store in SetFake: a thread that sees the flag set also sees the ticks
    // stored before it.
    if (g_fake.load(std::memory_order_acquire)) {
        return TimePoint(std::chrono::system_clock::duration(g_fakeTicks.load()));
    }
    return std::chrono::system_clock::now();
}

double Clock::HoursBetween(TimePoint a, TimePoint b) {
    // Negative when b is earlier than a; 90 minutes gives 1.5.
    return std::chrono::duration<double, std::ratio<3600>>(b - a).count();
}

void Clock::SetFake(TimePoint t) {
    // Ticks go first: with the flag set first, a reader could get a stale time.
    g_fakeTicks.store(t.time_since_epoch().count());
    g_fake.store(true, std::memory_order_release);
}

void Clock::Advance(std::chrono::system_clock::duration d) {
    // Moves just the fake time, so it has no effect on UtcNow while the system clock is in use.
    g_fakeTicks.fetch_add(d.count());
}

void Clock::UseSystem() {
    g_fake.store(false, std::memory_order_release);
}

std::string Clock::FormatLocal(int64_t unixSeconds, const std::string& pattern) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[256];
    // Returns 0 when the text and its terminator exceed the buffer, which yields an empty string.
    size_t n = std::strftime(buf, sizeof buf, pattern.c_str(), &local);
    return std::string(buf, n);
}
