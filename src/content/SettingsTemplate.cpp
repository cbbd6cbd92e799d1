// Settings panel and switches: layout and wiring.
#include "content/SettingsTemplate.h"

#include <functional>
#include <string>

#include "content/Build.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "screens/Cs_Settings.h"
#include "slot_core/Lang.h"

namespace {

using Build::At;
using Build::kCream;
using Build::kDim;
using Build::kGold;
using Build::Rgb;

// One row: its caption on the left, then either a switch that shows its value
// or a value between two arrows.
struct Row {
    // The three values every part of a row needs: the parent, the height of the row's centre and
    // the language. A Row is a short-lived helper that is gone once its controls are made, so no
    // press handler may capture it.
    GameObject* panel;
    float y;
    bool english;

    // The text is 270 wide around -120, so it starts at -255 and ends at 15, short of the left
    // arrow, whose edge is at 28.
    void Caption(const char* name, const char* zh, const char* en) const {
        Build::Caption(panel, std::string(name) + "_Caption", Lang(zh, en, english), {-120, y}, {270, 40}, 20, kCream,
                       TextAnchor::MiddleLeft);
    }
    // The value is the button's own label, left blank here and returned so the caller can keep it
    // for updates. English gets a smaller size, 20 against 22.
    Text* Switch(const char* name, const char* zh, const char* en, std::function<void()> press) const {
        Caption(name, zh, en);
        Button* b =
            Build::MakeButton(panel, std::string("Btn_") + name, "generic", {164, y}, {200, 46}, std::move(press));
        Text* value = Build::ButtonLabel(b, "", english ? 20 : 22);
        value->outlineWidth = 1;  // a dense glyph such as 關 stays legible
        value->gameObject()->SetName(std::string("Txt_") + name);
        return value;
    }
    // Both buttons share one handler and differ in the step they pass: -1 for less, +1 for more.
    // The value stands between them, from 89 to 239, with the arrows' inner edges at 80 and 248.
    Text* Arrows(const char* name, const char* zh, const char* en, const char* less, const char* more,
                 const std::function<void(int32_t)>& press) const {
        Caption(name, zh, en);
        // The handler is captured by copy: press refers to the caller's temporary, which is gone
        // before the first press.
        Build::ButtonLabel(Build::MakeButton(panel, std::string("Btn_") + name + "Down", "generic", {54, y}, {52, 46},
                                             [press] { press(-1); }),
                           less, 22);
        Build::ButtonLabel(Build::MakeButton(panel, std::string("Btn_") + name + "Up", "generic", {274, y}, {52, 46},
                                             [press] { press(+1); }),
                           more, 22);
        return Build::Caption(panel, std::string("Txt_") + name, "", {164, y}, {150, 40}, 18, kGold);
    }
};

}  // namespace

// Has to run before MakeSettingsPanel, which takes the component returned here and stores the
// panel's texts in it.
Cs_Settings* MakeSettingsButtons(GameObject* root, bool english) {
    auto* settings = root->AddComponent<Cs_Settings>();
    settings->english = english;
    Build::ButtonLabel(Build::MakeButton(root, "BTN_Settings", "generic", At(440, 56), {76, 52},
                                         [settings] { settings->Fun_BTN_Settings(); }),
                       Lang("設定", "OPTIONS", english), english ? 14 : 20);
    Button* quick = Build::MakeButton(root, "BTN_QuickSpin", "generic", At(140, 56), {76, 52},
                                      [settings] { settings->Fun_Btn_QuickSpin(); });
    Build::ButtonLabel(quick, Lang("快速", "QUICK", english), english ? 16 : 20);
    // A child of the button, so it moves and hides with it; it sits at the top right corner.
    settings->Img_QuickSpin = Build::MakeImage(quick->gameObject(), "Img_QuickSpin", "auto_on", {30, 18}, {22, 22});
    return settings;
}

// Takes the language from the component rather than as an argument, so the panel cannot differ
// from the corner buttons.
void MakeSettingsPanel(GameObject* root, Cs_Settings* settings) {
    const bool en = settings->english;
    Image* dim = Build::MakeBlocker(root, "SettingsUI", Color{1, 1, 1, 1});
    dim->sprite = Sprite::Get("overlay_dim");
    GameObject* ui = dim->gameObject();
    settings->SettingsUI = ui;
    Image* panel = Build::MakeImage(ui, "SettingsPanel", "panel", {0, 0}, {620, 720});
    panel->raycastTarget = true;
    GameObject* p = panel->gameObject();
    Build::Caption(p, "Settings_Title", Lang("設定", "SETTINGS", en), {0, 318}, {400, 44}, 30, kGold);
    Build::ButtonLabel(
        Build::MakeButton(p, "Btn_Close", "generic", {272, 318}, {44, 40}, [settings] { settings->Fun_Btn_Close(); }),
        "X", 18);

    // Rows are 52 apart from 262 down: row 0 is at 262 and row 9 at -206. The lambda captures
    // locals by reference and is used only during the build, while the buttons copy the component
    // pointer.
    auto row = [&](int i) { return Row{p, 262 - 52.0f * static_cast<float>(i), en}; };
    Cs_Settings* s = settings;
    s->Txt_Music =
        row(0).Arrows("Music", "音樂音量", "Music volume", "-", "+", [s](int32_t d) { s->Fun_Btn_Music(d); });
    s->Txt_Effects =
        row(1).Arrows("Effects", "音效音量", "Effects volume", "-", "+", [s](int32_t d) { s->Fun_Btn_Effects(d); });
    // Calls the same handler as the quick-spin button in the corner, so both controls change one
    // setting.
    s->Txt_QuickSpin = row(2).Switch("QuickSpin", "快速旋轉", "Quick spin", [s] { s->Fun_Btn_QuickSpin(); });
    s->Txt_ReducedMotion =
        row(3).Switch("ReducedMotion", "減少動態效果", "Reduced motion", [s] { s->Fun_Btn_ReducedMotion(); });

    // The heading takes up row 4, which is why the auto-play controls go on from row 5.
    Build::Caption(p, "Settings_Auto", Lang("自動遊戲", "AUTO-PLAY", en), {0, row(4).y - 4}, {540, 30}, 22, kGold);
    s->Txt_AutoCount =
        row(5).Arrows("AutoCount", "次數", "Spins", "<", ">", [s](int32_t d) { s->Fun_Btn_AutoCount(d); });
    s->Txt_StopWin = row(6).Arrows("StopWin", "贏分達到時停止", "Stop on a win of", "<", ">",
                                   [s](int32_t d) { s->Fun_Btn_StopWin(d); });
    s->Txt_StopBigWin =
        row(7).Switch("StopBigWin", "大獎時停止", "Stop on a big win", [s] { s->Fun_Btn_StopBigWin(); });
    s->Txt_StopCredit = row(8).Arrows("StopCredit", "餘額低於時停止", "Stop if credit under", "<", ">",
                                      [s](int32_t d) { s->Fun_Btn_StopCredit(d); });
    s->Txt_StopBonus = row(9).Switch("StopBonus", "免費金幣獎勵時停止", "Stop on the free-coins bonus",
                                     [s] { s->Fun_Btn_StopBonus(); });
    Build::Caption(p, "Settings_Note", Lang("每項變更立即儲存", "Every change is saved at once", en),
                   {0, row(10).y - 6}, {540, 24}, 15, kDim);
    // Hidden through the blocker, which takes the dimming and the panel with it.
    ui->SetActive(false);
}
