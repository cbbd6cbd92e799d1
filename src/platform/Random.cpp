// The slow paths of Random: lazy seeding and scripted draws.
#include "platform/Random.h"

#include <deque>
#include <random>
#include <string>

#include "platform/Log.h"

namespace {

std::deque<int>& Script() {
    thread_local std::deque<int> script;
    return script;
}

// Advances x in place, so repeated calls on one variable yield a sequence.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t DeviceSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

// Range comes here while the thread is unseeded or has scripted values.
int Random::RangeSlow(int a, int b) {
    State& st = state_;
    if (!st.ready) Seed(DeviceSeed());
    auto& script = ::Script();
    if (script.empty()) {
        st.scripted = false;
        // No endless recursion: the engine is now ready and scripted is false, so Range draws
        // directly.
        return Range(a, b);
    }
    int v = script.front();
    script.pop_front();
    // Cleared with the last value, so the next Range takes the inline path.
    st.scripted = !script.empty();
    if (v < a || v >= b) {
        Log::Error("Random: scripted value " + std::to_string(v) + " outside [" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        const int64_t span = static_cast<int64_t>(b) - a;
        // In 64 bits, as b - a can overflow int. For [0, 5), 7 becomes 2; -1 leaves remainder -1,
        // then 4.
        int64_t off = (static_cast<int64_t>(v) - a) % span;
        if (off < 0) off += span;
        v = static_cast<int>(a + off);
    }
    return v;
}

void Random::Seed(uint64_t seed) {
    State& st = state_;
    // Each call moves the local seed on, so the four words differ. Waiting scripted values stay
    // queued.
    for (auto& v : st.s) v = SplitMix(seed);
    st.ready = true;
}

void Random::Script(std::initializer_list<int> values) {
    ::Script().insert(::Script().end(), values.begin(), values.end());
    // Values join the end of the queue. The flag must match the queue, or Range would pass over
    // waiting values.
    state_.scripted = !::Script().empty();
}

void Random::Script(const std::vector<int>& values) {
    ::Script().insert(::Script().end(), values.begin(), values.end());
    state_.scripted = !::Script().empty();
}

void Random::ClearScript() {
    ::Script().clear();
    state_.scripted = false;
}

size_t Random::ScriptedLeft() {
    return ::Script().size();
}
