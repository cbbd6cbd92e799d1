// A string flag shared between the main thread and the ad SDK threads. It holds
// an atomic pointer to an interned, never-freed constant string, so a reader
// always sees one whole value: game code writes `AdNetAInfo::IsVideoLoaded = "Show";`
// and reads `AdNetAInfo::IsVideoLoaded == "Yes"`.
#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <string_view>

class AdFlag {
public:
    // `initial` must be a string literal (or live as long as the program).
    explicit constexpr AdFlag(const char* initial) : initial_(initial), value_(initial) {}
    AdFlag(const AdFlag&) = delete;
    AdFlag& operator=(const AdFlag&) = delete;

    AdFlag& operator=(std::string_view value) {
        value_.store(Intern(value), std::memory_order_release);
        return *this;
    }
    bool operator==(std::string_view value) const { return View() == value; }

    std::string_view View() const { return value_.load(std::memory_order_acquire); }
    const char* c_str() const { return value_.load(std::memory_order_acquire); }
    std::string Str() const { return std::string(View()); }
    // Back to the value the flag was constructed with (tests).
    void Reset() { value_.store(initial_, std::memory_order_release); }

    // The one stored copy of a value: the ad flags' fixed values come from a
    // table without locking; anything else (unit ids) is kept once, forever.
    static const char* Intern(std::string_view value);

private:
    const char* initial_;
    std::atomic<const char*> value_;
};

inline std::ostream& operator<<(std::ostream& os, const AdFlag& flag) {
    return os << '"' << flag.View() << '"';
}
