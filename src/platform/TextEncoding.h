// Text encodings of the game's byte records and cipher helpers: UTF-8 (the
// game's own strings) to and from Big5 in its code page 950 form, and ASCII.
// Conversion never fails: a character the target cannot hold and a byte
// sequence that is not valid in the source both come out as one '?'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TextEncoding {
public:
    TextEncoding() = delete;

    // UTF-8 text to code page 950 bytes.
    static std::vector<uint8_t> Utf8ToBig5(std::string_view text);
    // Code page 950 bytes to UTF-8 text.
    static std::string Big5ToUtf8(std::span<const uint8_t> bytes);

    // UTF-8 text to ASCII bytes, one '?' per character outside ASCII.
    static std::vector<uint8_t> Utf8ToAscii(std::string_view text);
    // ASCII bytes to UTF-8 text; every byte above 127 becomes '?'.
    static std::string AsciiToUtf8(std::span<const uint8_t> bytes);

    // Bytes that should be UTF-8, returned as valid UTF-8 text.
    static std::string DecodeUtf8(std::span<const uint8_t> bytes);
};
