// The one random source of the game: Random::Range(a, b) draws a uniform
// integer in [a, b). Each thread has its own seedable engine (the main thread
// is the game's; worker threads of tools seed their own). Tests may script the
// exact values the next draws return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class Random {
public:
    // Uniform integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);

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
};
