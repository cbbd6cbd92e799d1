// Registers every screen template of the game. Each screen's builders live in
// their own file and are listed here.
#include "content/Content.h"

void Content::RegisterAll() {}
