// Starting the game: the engine hooks the game needs (the ad SDK clock and the
// pause while a full-screen ad covers the game), every template, and the
// first scene.
#pragma once

namespace Boot {
void InstallEngineHooks();
void StartGame();
// Destroys the scene and stops the ad SDK thread while everything is still
// alive, before static destruction begins.
void Shutdown();
// Puts every static holder of the game back to the values a new process
// starts with (tests and the soak's relaunches; the game itself never calls it).
void ResetForNewProcess();
}  // namespace Boot
