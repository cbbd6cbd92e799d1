// The lobby's screen template, "Prefabs/MyLobby", and the web addresses it
// sets on the lobby.
#pragma once

namespace LobbyPages {
inline constexpr const char* Policy = "https://example.com/vornfruit/privacy";
inline constexpr const char* MoreGame = "https://example.com/apps/developer/vornfruit-studio";
inline constexpr const char* Murrow = "https://example.com/apps/murrow";
inline constexpr const char* Pollik = "https://example.com/apps/pollik";
}  // namespace LobbyPages

void RegisterLobbyTemplates();
