// Number display helpers.
#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

#include "platform/NumberParse.h"

std::string NumberFormat::Grouped(int64_t value) {
    // Digits of the magnitude, least significant first; unsigned so INT64_MIN works.
    const bool negative = value < 0;
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The largest magnitude, 2^63, has 19 digits, so 24 is enough.
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (len < 2) digits[len++] = '0';
    std::string out;
    out.reserve(static_cast<size_t>(len) + static_cast<size_t>(len / 3) + 1);
    if (negative) out.push_back('-');
    for (int i = len - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        // i is the count of digits still to come: for 1234 the comma follows the 1, when i is 3.
        if (i > 0 && i % 3 == 0) out.push_back(',');
    }
    return out;
}

std::string NumberFormat::Plain(int64_t value) {
    return std::to_string(value);
}

namespace {

std::string Written(double value, std::ios_base::fmtflags format, int precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.flags(format);
    out.precision(precision);
    out << value;
    return out.str();
}

}  // namespace

std::string NumberFormat::Shortest(double value) {
    // Infinities and NaN have no exponent for std::stoi to read below, so they leave here.
    if (!std::isfinite(value) || value == 0) return Written(value, std::ios_base::fmtflags(), 1);
    // The fewest significant digits that read back exactly...
    int digits = 1;
    // Seventeen significant digits identify any double, so that count needs no test. A short form
    // that rounds past the largest double fails to parse, and one more digit is tried.
    for (; digits < 17; ++digits) {
        double back = 0;
        if (NumberParse::Double(Written(value, std::ios_base::scientific, digits - 1), back) && back == value) break;
    }
    const std::string scientific = Written(value, std::ios_base::scientific, digits - 1);
    // ...written plainly when that is no longer than the exponent form.
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    // Scientific precision excludes the leading digit, and the exponent shifts the point: 2.5 has
    // two digits and exponent 0, giving one decimal; 1e+20 would give -20, held at 0.
    const std::string fixed = Written(value, std::ios_base::fixed, std::max(0, digits - 1 - exponent));
    // A tie goes to the plain form: 10000 stays as it is, while 100000 becomes 1e+05.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}
