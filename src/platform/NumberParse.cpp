// Decimal number parsing: the grammar is checked here, the conversion is the
// classic locale's, so a comma locale cannot change what a setting means.
#include "platform/NumberParse.h"

#include <cctype>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Lower(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    }
    return true;
}

// Digits, '.', digits (at least one digit in all), then an optional exponent.
bool IsDecimal(std::string_view s) {
    size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t first = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        if (i == first) return false;
    }
    return i == s.size();
}

}  // namespace

bool NumberParse::Double(std::string_view text, double& out) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = negative ? text.substr(1) : text;
    if (Lower(body, "inf") || Lower(body, "infinity")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (Lower(body, "nan")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!IsDecimal(body)) return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail()) return false;
    out = value;
    return true;
}
