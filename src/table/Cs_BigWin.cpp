// Big-win banner counter.
#include "table/Cs_BigWin.h"

#include "platform/NumberFormat.h"
#include "platform/UI.h"
#include "slot_core/Settings.h"

int64_t Cs_BigWin::StepFor(int64_t remaining) {
    if (remaining > 10000000) return 1000000;
    if (remaining > 100000) return 100000;
    if (remaining > 10000) return 10000;
    if (remaining > 1000) return 1000;
    if (remaining > 100) return 100;
    if (remaining > 10) return 10;
    if (remaining >= 1) return 1;
    return 0;
}

void Cs_BigWin::Start() {
    if (Txt_Score) Txt_Score->text = "0";
    NoScore = 0;
}

void Cs_BigWin::Update() {
    // The label shows last frame's value, so the final amount appears one
    // frame after the last step.
    if (Txt_Score) Txt_Score->text = NumberFormat::Grouped(NoScore);
    if (NeedShowScore >= 1) {
        const int64_t step = Settings::Current().reducedMotion ? NeedShowScore : StepFor(NeedShowScore);
        NeedShowScore -= step;
        NoScore += step;
    }
}

void Cs_BigWin::ForEachWired(const Visit& visit) const {
    visit("Txt_Score", Txt_Score);
}
