// xoshiro256** engine with Lemire's unbiased bounded draw: fast enough for the
// simulator's tens of millions of spins per second per core.
#include "platform/Random.h"

#include <deque>
#include <random>
#include <string>

#include "platform/Log.h"

namespace {

struct Engine {
    uint64_t s[4];

    static uint64_t SplitMix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(uint64_t seed) {
        for (auto& v : s) v = SplitMix(seed);
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t Next() {
        const uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    // Uniform in [0, range) without modulo bias.
    uint32_t Below(uint32_t range) {
        uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * range;
        uint32_t low = static_cast<uint32_t>(m);
        if (low < range) {
            const uint32_t threshold = static_cast<uint32_t>(-range) % range;
            while (low < threshold) {
                m = static_cast<uint64_t>(static_cast<uint32_t>(Next() >> 32)) * range;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }
};

struct ThreadRandom {
    Engine engine;
    std::deque<int> script;
    ThreadRandom() {
        std::random_device rd;
        engine.Seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
    }
};

ThreadRandom& Local() {
    thread_local ThreadRandom r;
    return r;
}

}  // namespace

int Random::Range(int a, int b) {
    if (b <= a) return a;
    ThreadRandom& r = Local();
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    if (!r.script.empty()) [[unlikely]] {
        int v = r.script.front();
        r.script.pop_front();
        if (v < a || v >= b) {
            Log::Error("Random: scripted value " + std::to_string(v) + " outside [" +
                       std::to_string(a) + ", " + std::to_string(b) + ")");
            int64_t off = (static_cast<int64_t>(v) - a) % span;
            if (off < 0) off += span;
            v = static_cast<int>(a + off);
        }
        return v;
    }
    return static_cast<int>(static_cast<int64_t>(a) + r.engine.Below(span));
}

void Random::Seed(uint64_t seed) { Local().engine.Seed(seed); }

void Random::SeedFromDevice() {
    std::random_device rd;
    Local().engine.Seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

void Random::Script(std::initializer_list<int> values) {
    Local().script.insert(Local().script.end(), values.begin(), values.end());
}

void Random::Script(const std::vector<int>& values) {
    Local().script.insert(Local().script.end(), values.begin(), values.end());
}

void Random::ClearScript() { Local().script.clear(); }

size_t Random::ScriptedLeft() { return Local().script.size(); }
