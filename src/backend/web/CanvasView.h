// Hands a draw list to the page's canvas painter (page.js), one call per
// command, in logical units; the page letterboxes the logical screen into
// the canvas at the device pixel ratio.
#pragma once

#include "backend/FrontEnd.h"

namespace CanvasView {
void Paint(const DrawList& list);
}  // namespace CanvasView
