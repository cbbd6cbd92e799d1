// Builds the lobby: the coin well, the emblem and title, the play, free-coins
// and web-page buttons, quit, and the lobby's own message box on top.
#include "content/LobbyTemplate.h"

#include "content/Build.h"
#include "content/TableTemplates.h"
#include "platform/Templates.h"
#include "screens/Cs_MsgTip.h"
#include "screens/Cs_SaveNotice.h"
#include "screens/MyLobby.h"
#include "slot_core/GameNames.h"
#include "slot_core/Lang.h"

namespace {

using Build::At;
using Build::kCream;
using Build::kGold;

// Art positions are top-left based (see assets/README.md); a child's local

constexpr Color kLabel = Build::Rgb(80, 30, 10);

// The component is added first because the rest of the build stores its texts and message box in
// it and binds the buttons to it.
void BuildLobby(GameObject& root) {
    Build::AsScreen(root);
    auto* lobby = root.AddComponent<MyLobby>();
    lobby->Url_Policy = LobbyPages::Policy;
    lobby->Url_MoreGame = LobbyPages::MoreGame;
    lobby->Url_Murrow = LobbyPages::Murrow;
    lobby->Url_Pollik = LobbyPages::Pollik;

    Build::MakeImage(&root, "Img_Bg", "bg_lobby", {0, 0}, {kLogicalWidth, kLogicalHeight});
    Build::MakeImage(&root, "Img_Coin", "coin", At(186, 56), {48, 48});
    lobby->Txt_MyCoins = Build::MakeText(&root, "Txt_MyCoins", "", At(350, 56), {260, 50}, 34, kGold);
    lobby->Txt_MyCoins->bold = true;
    Build::MakeImage(&root, "Img_Logo", "logo_mark", At(320, 330), {256, 256});
    // Lang gets no language argument here, unlike in the table templates, where the path fixes the
    // language.
    Text* title = Build::MakeText(&root, "Txt_Title", Lang("水果機 Vorn Fruit", "Vorn Fruit"), At(320, 506), {400, 80},
                                  44, kGold);
    title->bold = true;
    title->outlineWidth = 2;
    title->outlineColor = Build::Rgb(90, 20, 40);

    // One row of data for each button. The handler is a pointer to a MyLobby method, so a single
    // loop can wire them all.
    struct Entry {
        const char* name;
        const char* look;
        Vector2 pos;
        Vector2 size;
        const char* zh;
        const char* enText;
        void (MyLobby::*handler)();
    };
    // The names are more than labels: the shortcut table looks up BTN_PlayVornFruit for Space and
    // Enter and BTN_QUIT for Escape, so a rename here must be made there too.
    const Entry entries[] = {
        {"BTN_QUIT", "quit", At(48, 56), {80, 64}, "", "", &MyLobby::BTN_QUIT},
        {"BTN_Policy", "generic", At(562, 56), {110, 52}, "隱私權", "Privacy", &MyLobby::BTN_Policy},
        {"BTN_PlayVornFruit", "generic", At(320, 614), {280, 80}, "開始遊戲", "PLAY", &MyLobby::BTN_PlayVornFruit},
        {"BTN_FreeCoins", "generic", At(190, 704), {240, 72}, "免費金幣", "Free Coins", &MyLobby::BTN_FreeCoins},
        {"BTN_MoreGame", "generic", At(450, 704), {240, 72}, "更多遊戲", "More Games", &MyLobby::BTN_MoreGame},
        {"BTN_Down_Murrow", "generic", At(190, 792), {240, 72}, "Murrow", "Murrow", &MyLobby::BTN_Down_Murrow},
        {"BTN_Down_Pollik", "generic", At(450, 792), {240, 72}, "Pollik", "Pollik", &MyLobby::BTN_Down_Pollik},
    };
    // The press handler copies the method pointer out of e, since the entries array is gone by the
    // time a button is pressed.
    for (const Entry& e : entries) {
        ::Button* b =
            Build::MakeButton(&root, e.name, e.look, e.pos, e.size, [lobby, h = e.handler] { (lobby->*h)(); });
        const char* label = Lang(e.zh, e.enText);
        // The quit button has an empty text in both languages, so it gets no label object at all.
        if (*label) Build::MakeLabel(b, label, 28, kLabel);
    }

    // Last, so it is drawn over everything and takes the presses while shown
    // (the same box as the table's).
    lobby->Cs_Tip = BuildMsgTip(&root);
    lobby->MsgTip = lobby->Cs_Tip->gameObject();
    // Shares the lobby's message box, so the box has to be built first.
    root.AddComponent<Cs_SaveNotice>()->Tip = lobby->Cs_Tip;
}

}  // namespace

// Hands the builder over under the lobby's path; nothing is built here.
void RegisterLobbyTemplates() {
    Build::Register(paths::kLobby, BuildLobby);
}
