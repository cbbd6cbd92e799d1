// Registers every screen template of the game. Each screen's builders live in
// their own file and are listed here.
#include "content/Content.h"

#include "content/CompareTemplate.h"
#include "content/LobbyTemplate.h"
#include "content/TableTemplates.h"

void Content::RegisterAll() {
    RegisterTableTemplates();
    RegisterCompareTemplates();
    RegisterLobbyTemplates();
}
