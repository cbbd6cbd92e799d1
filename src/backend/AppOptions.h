// What the command line asks of a run; parsed in app/main.cpp and handed to
// the SDL or the headless front end.
#pragma once

#include <cstdint>
#include <string>

// How the window draws: Auto picks the GPU unless OpenGL is only a software
// rasteriser, where SDL's own software renderer is leaner and as fast.
enum class RendererChoice { Auto, Software, Gpu };

struct AppOptions {
    std::string dataDir;    // save data and log file
    std::string configDir;  // window size and full-screen state
    std::string assetDir;   // SVG sprites
    std::string lang;       // locale tag overriding the process locale ("" = none)
    RendererChoice renderer = RendererChoice::Auto;
    bool fullscreen = false;
    bool headless = false;
    int64_t frames = -1;     // stop after this many frames (-1: until quit)
    std::string screenshot;  // write a PNG after screenshotFrame frames, then exit
    int64_t screenshotFrame = 90;
    std::string script;  // scenario file
    std::string adsA;    // simulated network A behaviour
    std::string adsB;    // simulated network B behaviour
    int64_t soak = 0;    // headless soak: spins to play
    uint64_t seed = 0;   // 0: seeded from the system
    float headlessDt = 1.0f / 60.0f;
};
