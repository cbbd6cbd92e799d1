// Winning-line outlines and number plates, placed from the line table.
#include "content/WinLinesBuild.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Build.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_WinLines.h"

namespace {

// A cell's centre from the window's centre, in pitches, y up.
Vector2 CellAt(int32_t cell) {
    // Cells count along rows from the top left: cell 5 is row 1, column 2, which gives (1, 0), the
    // right end of the middle row.
    const int32_t row = cell / 3;
    const int32_t column = cell % 3;
    return {static_cast<float>(column - 1), static_cast<float>(1 - row)};
}

}  // namespace

Cs_WinLines* WinLinesBuild::Make(GameObject* parent, Vector2 centre, float pitch) {
    const float scale = pitch / kTablePitch;
    GameObject* obj = Build::Object(parent, "WinLines", centre);
    auto* lines = obj->AddComponent<Cs_WinLines>();
    // The floors keep plates and digits legible on small copies: at pitch 42 the scale is 0.4, so
    // a plate of 12 becomes 15 and a font of 7.2 becomes 11.
    const float plate = std::max(30 * scale, 15.0f);
    const int fontSize = static_cast<int>(std::max(18 * scale, 11.0f));
    for (size_t L = 0; L < 8; ++L) {
        const std::string n = std::to_string(L);
        lines->Outline[L] = Build::MakeImage(obj, "Line_" + n, "line_outline_" + n, {0, 0}, {360 * scale, 360 * scale});
        // The plate sits just beyond the line's first cell, away from its middle one.
        const Vector2 first = CellAt(Vorn_Data::LineData[L][0]);
        const Vector2 middle = CellAt(Vorn_Data::LineData[L][1]);
        // Unit vector from the second cell to the first; the two must differ, or the division by
        // len below is by zero.
        Vector2 dir{first.x - middle.x, first.y - middle.y};
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = {dir.x / len, dir.y / len};
        // The plate's half width is added so that a plate enlarged by its floor grows outwards,
        // not over the cell. At pitch 105 this is 69.3 + 15 - 15 = 69.3, so a line running from
        // cell 3 to cell 4 gets its plate at x = -174.3.
        const float out = 0.66f * pitch + plate / 2 - 15 * scale;
        const Vector2 at{first.x * pitch + dir.x * out, first.y * pitch + dir.y * out};
        Image* badge = Build::MakeImage(obj, "LineNo_" + n, "line_badge", at, {plate, plate});
        Text* number =
            Build::MakeText(badge->gameObject(), "Number", std::to_string(Cs_WinLines::Number(static_cast<int32_t>(L))),
                            {0, 0}, {plate, plate}, fontSize, Color::White());
        number->bold = true;
        lines->Badge[L] = badge->gameObject();
    }
    lines->Hide();
    return lines;
}
