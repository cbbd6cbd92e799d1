// Decimal numbers read from text (settings, scripts): the grammar of
// std::from_chars in its general format, on any standard library.
#pragma once

#include <string_view>

namespace NumberParse {
// Reads all of text as a decimal number: an optional '-', digits with an
// optional '.', an optional exponent ("1e3", "-0.5", ".25"), or "inf" or
// "nan". No spaces, no '+', no hexadecimal. False when anything is left
// over or the value is out of range; the point is '.' whatever the locale.
bool Double(std::string_view text, double& out);
}  // namespace NumberParse
