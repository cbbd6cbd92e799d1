// Runs the game without a window: fixed frame time, no drawing, no sound.
// Used by --headless, the soak runner and scripted checks.
#pragma once

#include <functional>

#include "backend/AppOptions.h"

int RunHeadless(const AppOptions& options, const std::function<void()>& bootGame);
