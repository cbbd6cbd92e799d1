// Number display helpers.
#include "platform/NumberFormat.h"

std::string NumberFormat::Grouped(int64_t value) {
    // Digits of the magnitude, least significant first; unsigned so INT64_MIN works.
    const bool negative = value < 0;
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (len < 2) digits[len++] = '0';
    std::string out;
    out.reserve(static_cast<size_t>(len + len / 3 + 1));
    if (negative) out.push_back('-');
    for (int i = len - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        if (i > 0 && i % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string NumberFormat::Plain(int64_t value) { return std::to_string(value); }
