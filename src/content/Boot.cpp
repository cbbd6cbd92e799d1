// Starting the game.
#include "content/Boot.h"

#include "content/Content.h"
#include "platform/Engine.h"

void Boot::InstallEngineHooks() {}

void Boot::StartGame() {
    InstallEngineHooks();
    Content::RegisterAll();
}
