// The "progress is not being saved" notice.
#include "screens/Cs_SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/Lang.h"

std::string Cs_SaveNotice::NoticeText() {
    return Lang("遊戲進度目前無法儲存！\n\n每次變更時會再試一次。",
                "Progress is not being saved!\n\nThe game tries again\nat every change.");
}

bool Cs_SaveNotice::BoxShowsNotice() const {
    return !Tip->Tx_Note || Tip->Tx_Note->text == NoticeText();
}

void Cs_SaveNotice::Update() {
    if (!Tip || !Tip->gameObject()) return;
    GameObject* box = Tip->gameObject();
    if (showing_ && !(box->activeSelf() && BoxShowsNotice())) {
        // Closed by the player, or another message took the box first (then
        // the notice comes again once that one is closed).
        if (!box->activeSelf() && BoxShowsNotice()) PlayerPrefs::MarkSaveFailureTold();
        showing_ = false;
    }
    if (!PlayerPrefs::SaveFailing()) {
        if (showing_) Tip->CloseMsgTip();
        showing_ = false;
        return;
    }
    if (showing_ || PlayerPrefs::SaveFailureTold() || box->activeSelf()) return;
    box->SetActive(true);
    Tip->SetText(NoticeText(), "", "", ConfirmWord(), "Nothing");
    showing_ = true;
    Log::Info("Told the player that progress is not being saved");
}
