// The desktop front end: an SDL2 window (640 x 960 logical, resizable,
// letterboxed, HiDPI-aware, vsync), mouse, touch and keyboard input, sound,
// the ad overlays, and the window's size remembered between runs. With
// --screenshot or --script it renders through the software renderer instead,
// needing no display.
//
// Returns the process exit status: 0 after a normal quit, 1 when a scenario
// had failing steps or a screenshot could not be saved, 2 when there is no
// display (or a script does not parse).
#pragma once

#include <functional>

#include "backend/AppOptions.h"

int RunSdl(const AppOptions& options, const std::function<void()>& bootGame);
