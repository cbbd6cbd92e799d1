// The way back to the table after a lost compare turn.
#include "compare/Cs_CompareWayBack.h"

#include "compare/Cs_VornCompare.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"
#include "slot_core/Lang.h"

void Cs_CompareWayBack::Start() {
    if (Txt_WayBack)
        Txt_WayBack->text =
            Lang("分數已歸零：按左上角離開鍵回到賭桌", "Score gone: press the exit (top left) to return to the table");
    if (Img_ExitGlow)
        Tween::ScaleTo(Img_ExitGlow, {1.15f, 1.15f, 1}, 0.4f, EaseType::EaseInOutExpo, LoopType::PingPong);
    // Hides both objects right away when the game is not over, without waiting for the first
    // regular Update.
    Update();
}

void Cs_CompareWayBack::Update() {
    // A missing Game counts as not over, so the hints stay hidden.
    Show(Game && Game->PlayFlow_B == CompareFlow::Over);
}

void Cs_CompareWayBack::Show(bool on) {
    // Update calls this every frame; only a change reaches SetActive. Since shown_ starts true,
    // the first Show(false) is not skipped.
    if (on == shown_) return;
    shown_ = on;
    if (Img_ExitGlow) Img_ExitGlow->SetActive(on);
    if (Txt_WayBack) Txt_WayBack->gameObject()->SetActive(on);
}

void Cs_CompareWayBack::ForEachWired(const Visit& visit) const {
    visit("Game", Game);
    visit("Img_ExitGlow", Img_ExitGlow);
    visit("Txt_WayBack", Txt_WayBack);
}
