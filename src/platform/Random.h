// The one random source of the game: Random::Range(a, b) draws a uniform
// integer in [a, b). Each thread has its own seedable engine (the main thread
// is the game's; worker threads of tools seed their own). Tests may script the
// exact values the next draws return.
//
// The engine is xoshiro256** with Lemire's unbiased bounded draw. The common
// path is inline over trivially initialised thread-local state, because the
// simulator draws ten times per spin, tens of millions of spins per second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class Random {
public:
    // Uniform integer in [a, b); returns a when b <= a.
    static int Range(int a, int b) {
        if (b <= a) return a;
        State& st = state_;
        if (!st.ready || st.scripted) [[unlikely]] return RangeSlow(a, b);
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + Below(st, span));
    }

    // Seeds this thread's engine.
    static void Seed(uint64_t seed);
    // Seeds this thread's engine from the system entropy source.
    static void SeedFromDevice();

    // Scripted draws (this thread): the next calls of Range return these values
    // in order before falling back to the engine. A scripted value outside
    // [a, b) is logged as an error and reduced into the range.
    static void Script(std::initializer_list<int> values);
    static void Script(const std::vector<int>& values);
    static void ClearScript();
    static size_t ScriptedLeft();

private:
    struct State {
        uint64_t s[4];
        bool ready;     // seeded
        bool scripted;  // scripted values are waiting
    };
    static inline thread_local constinit State state_{};

public:
    // An engine kept aside. Swap exchanges it with this thread's, so work that
    // takes turns with the game on one thread (the ad SDK in a page) draws
    // from an engine of its own.
    class Stream {
        friend class Random;
        State state_{};
    };
    static void Swap(Stream& other) {
        const State mine = state_;
        state_ = other.state_;
        other.state_ = mine;
    }

private:

    static int RangeSlow(int a, int b);

    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    static uint64_t Next(State& st) {
        uint64_t* s = st.s;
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
    static uint32_t Below(State& st, uint32_t range) {
        uint64_t m = (Next(st) >> 32) * range;
        uint32_t low = static_cast<uint32_t>(m);
        if (low < range) [[unlikely]] {
            const uint32_t threshold = static_cast<uint32_t>(-range) % range;
            while (low < threshold) {
                m = (Next(st) >> 32) * range;
                low = static_cast<uint32_t>(m);
            }
        }
        return static_cast<uint32_t>(m >> 32);
    }
};
