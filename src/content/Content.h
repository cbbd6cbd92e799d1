// Registers every screen template of the game.
#pragma once

namespace Content {
void RegisterAll();
}  // namespace Content
