// Number display helpers.
#include "platform/NumberFormat.h"

#include <string>

std::string NumberFormat::Grouped(int64_t value) {
    // Work on the magnitude as unsigned so INT64_MIN formats too.
    const bool negative = value < 0;
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) digits.insert(0, "0");
    std::string out;
    if (negative) out.push_back('-');
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string NumberFormat::Plain(int64_t value) { return std::to_string(value); }
