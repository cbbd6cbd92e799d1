// Reel cell animation on the fixed step.
#include "table/Cs_RollVorn.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "slot_core/Settings.h"

// An index outside Roll_Tx gives null, which ShowOn then assigns like a picture.
const Sprite* Cs_RollVorn::SpriteAt(int32_t i) const {
    if (i < 0 || static_cast<size_t>(i) >= Roll_Tx.size()) return nullptr;
    return Roll_Tx[static_cast<size_t>(i)];
}

void Cs_RollVorn::Start() {
    if (Roll_Box) Roll_Box->gameObject()->SetActive(false);
    // The strip moves on the fixed step; drawn between steps it moves on every frame.
    if (Roll) Roll->gameObject()->SetInterpolated(true);
    // A cell that starts out already stopped must not sound in its first Update.
    knocked_ = Roll_Ok;
}

void Cs_RollVorn::Update() {
    // Sounds once, on the change to stopped; Go clears Roll_Ok and so arms it again.
    if (Roll_Ok && !knocked_ && StopAudio) StopAudio->Play();
    knocked_ = Roll_Ok;
}

void Cs_RollVorn::SetIni(const std::vector<const Sprite*>& _Spr, int32_t _inx) {
    Roll_Tx = _Spr;
    Roll_inx = _inx + 1;
    Roll_Cnt = 4 * _inx + 20;
    const int x = Random::Range(0, 9);
    ShowOn(1, SpriteAt(2 * x));
}

// Clearing Roll_Ok here, before the table enters its roll state, keeps the last spin's stops from
// being counted for this one.
void Cs_RollVorn::Go(int32_t mode) {
    Roll_Type = mode;
    // Higher cells stop later: Roll_inx 1 gives 20 shifts, 2 gives 24.
    Roll_Cnt = 4 * Roll_inx + 16;
    Roll_PA = "Roll_0";
    Roll_Ok = false;
    // Read once per spin, so changing the setting mid-spin waits for the next Go.
    motionSteps_ = Settings::Current().quickSpin ? kQuickSteps : 1;
    if (Roll_BoxBG) Roll_BoxBG->color = Color::White();
    IsWin = false;
    if (Roll_Box) Roll_Box->gameObject()->SetActive(false);
}

void Cs_RollVorn::ShowWin() {
    IsWin = true;
    _show = false;
    NowTimer = Time::time();
}

void Cs_RollVorn::FixedUpdate() {
    // Quick spin repeats whole steps instead of enlarging them, so SlowStep still lands exactly on
    // kRestY. The state is tested again each pass because a step may change it.
    for (int32_t i = 0; i < motionSteps_; ++i) {
        if (Roll_PA == "Roll_0") {
            FastStep();
        } else if (Roll_PA == "Roll_1") {
            SlowStep();
        }
    }
    Blink();
}

void Cs_RollVorn::FastStep() {
    const float y = StripY() - kFastStep;
    SetStripY(y);
    if (!(y < kRestY)) return;
    SetStripY(0);
    ShiftStrip();
    StripWrapped();
    const int x = Random::Range(0, 9);
    Roll_Cnt -= 1;
    if (Roll_Cnt != 0) {
        ShowOn(0, SpriteAt(2 * x));
    } else {
        Roll_PA = "Roll_1";
        // The result enters at image 0; SlowStep's one remaining shift carries it to image 1,
        // where Blink redraws it.
        ShowOn(0, SpriteAt(2 * Roll_Type));
        Roll_Cnt1 = 2;
    }
}

void Cs_RollVorn::SlowStep() {
    const float y = StripY() - kSlowStep;
    SetStripY(y);
    // Exact comparison: kSlowStep must reach kRestY from 0 without rounding, or the cell never
    // stops.
    if (y != kRestY) return;
    Roll_Cnt1 -= 1;
    if (Roll_Cnt1 != 0) {
        SetStripY(0);
        ShiftStrip();
        StripWrapped();
        const int x = Random::Range(0, 9);
        ShowOn(0, SpriteAt(2 * x));
    } else {
        Roll_PA = "Roll_OK";
        Roll_Ok = true;
    }
}

void Cs_RollVorn::Blink() {
    if (!IsWin) return;
    if (Settings::Current().reducedMotion) {
        // Lit and still: the win frame marks the cell without flashing.
        _show = true;
        ShowOn(1, SpriteAt(2 * Roll_Type + 1));
        return;
    }
    if (!(Time::time() > NowTimer + kBlinkSeconds)) return;
    _show = !_show;
    NowTimer = Time::time();
    // For Roll_Type 3 this alternates picture 6, plain, with 7, lit.
    ShowOn(1, SpriteAt(2 * Roll_Type + (_show ? 1 : 0)));
}

void Cs_RollVorn::ShiftStrip() {
    // Runs from the last image back, so each picture is copied on before being overwritten. Image
    // 0 keeps its old one until the caller replaces it.
    for (int i = 3; i >= 1; --i) {
        if (Roll_Img[static_cast<size_t>(i)] && Roll_Img[static_cast<size_t>(i - 1)]) {
            Roll_Img[static_cast<size_t>(i)]->sprite = Roll_Img[static_cast<size_t>(i - 1)]->sprite;
        }
    }
}

void Cs_RollVorn::StripWrapped() {
    // Put back with the pictures moved down one image: as if the strip had
    // gone on a pitch lower, so that it is drawn going on down, not sweeping back up.
    if (Roll) Roll->gameObject()->Wrapped({0, kPitch, 0});
}

float Cs_RollVorn::StripY() const {
    return Roll ? Roll->gameObject()->localPosition.y : 0.0f;
}

void Cs_RollVorn::SetStripY(float y) {
    if (Roll) Roll->gameObject()->localPosition.y = y;
}

void Cs_RollVorn::ShowOn(int image, const Sprite* sprite) {
    if (Image* img = Roll_Img[static_cast<size_t>(image)]) img->sprite = sprite;
}

// Unset pointers are passed too, and all strip images share one name.
void Cs_RollVorn::ForEachWired(const Visit& visit) const {
    visit("Roll", Roll);
    for (const Image* i : Roll_Img) visit("Roll_Img", i);
    visit("Roll_Box", Roll_Box);
    visit("Roll_BoxBG", Roll_BoxBG);
    visit("StopAudio", StopAudio);
}
