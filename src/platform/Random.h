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
        if (!st.ready || st.scripted) [[unlikely]]
            return RangeSlow(a, b);
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + Below(st, span));
    }

    // True when the next draws come straight from this thread's seeded engine
    // (nothing scripted): the condition for drawing through a Run.
    static bool Direct() {
        const State& st = state_;
        return st.ready && !st.scripted;
    }

    // Seeds this thread's engine.
    static void Seed(uint64_t seed);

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

public:
    // A run of draws with the engine's state held in a local, written back
    // when the run ends: a hot loop keeps it in registers instead of reloading
    // and storing the thread's state on every draw. Draws the very values
    // Range would. Only while Direct() holds, and no other draw on this thread
    // may happen during the run.
    class Run {
    public:
        Run() : s0_(state_.s[0]), s1_(state_.s[1]), s2_(state_.s[2]), s3_(state_.s[3]) {}
        ~Run() {
            State& st = state_;
            st.s[0] = s0_;
            st.s[1] = s1_;
            st.s[2] = s2_;
            st.s[3] = s3_;
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        // Uniform in [0, range), range >= 1: Range(a, a + range) - a.
        uint32_t Below(uint32_t range) {
            uint64_t m = (Next() >> 32) * range;
            uint32_t low = static_cast<uint32_t>(m);
            if (low < range) [[unlikely]] {
                const uint32_t threshold = static_cast<uint32_t>(-range) % range;
                while (low < threshold) {
                    m = (Next() >> 32) * range;
                    low = static_cast<uint32_t>(m);
                }
            }
            return static_cast<uint32_t>(m >> 32);
        }

    private:
        // The engine's step, as Random::Next.
        uint64_t Next() {
            const uint64_t result = Rotl(s1_ * 5, 7) * 9;
            const uint64_t t = s1_ << 17;
            s2_ ^= s0_;
            s3_ ^= s1_;
            s1_ ^= s2_;
            s0_ ^= s3_;
            s2_ ^= t;
            s3_ = Rotl(s3_, 45);
            return result;
        }
        uint64_t s0_, s1_, s2_, s3_;
    };
};
