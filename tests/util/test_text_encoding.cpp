// Text encodings: Big5 bytes against the code page 950 table, and the '?'
// that stands for whatever an encoding cannot hold or a byte sequence that
// is not valid.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/TextEncoding.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each sample is converted in both directions, so only text whose Big5 form decodes back to the
// same character belongs here; substitutions have their own tables below.
struct Big5Sample {
    std::string text;
    Bytes big5;
};

// Expected bytes from the code page 950 table.
const Big5Sample kSamples[] = {
    {"繁體中文", {0xC1, 0x63, 0xC5, 0xE9, 0xA4, 0xA4, 0xA4, 0xE5}},
    {"台灣", {0xA5, 0x78, 0xC6, 0x57}},
    {"　，、", {0xA1, 0x40, 0xA1, 0x41, 0xA1, 0x42}},  // ideographic space and punctuation
    {"€", {0xA3, 0xE1}},                               // an addition of code page 950
    {"碁", {0xF9, 0xD6}},                              // from its extension rows
    {"A1 z", {0x41, 0x31, 0x20, 0x7A}},
};

TEST(TextEncoding, Big5MatchesCodePage950BothWays) {
    for (const auto& s : kSamples) {
        EXPECT_EQ(TextEncoding::Utf8ToBig5(s.text), s.big5) << s.text;
        EXPECT_EQ(TextEncoding::Big5ToUtf8(s.big5), s.text) << s.text;
    }
}

struct Substitution {
    const char* name;
    std::string utf8;
    Bytes expected;
};

// A sequence that starts well but is cut short counts as one unit, so E4 B8 gives a single '?'.
// Where the second byte can't follow the first, the first stands alone: ED A0 80 gives three '?'
// and C0 AF gives two. In the stray-byte case the literal is split after \x80 because a hex escape
// would otherwise swallow the following 'b' as another digit.
TEST(TextEncoding, Utf8ToBig5WritesOneQuestionMarkPerUnreadableUnit) {
    const Substitution cases[] = {
        {"Latin letter Big5 lacks", "aéb", {'a', '?', 'b'}},
        {"character outside the BMP", "😀中", {'?', 0xA4, 0xA4}},
        {"stray continuation byte",
         "a\x80"
         "b",
         {'a', '?', 'b'}},
        {"lead byte then ASCII", "\xC3(", {'?', '('}},
        {"truncated three-byte character", "\xE4\xB8", {'?'}},
        {"surrogate encoded in UTF-8", "\xED\xA0\x80z", {'?', '?', '?', 'z'}},
        {"overlong slash", "\xC0\xAF", {'?', '?'}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextEncoding::Utf8ToBig5(c.utf8), c.expected) << c.name;
}

// Shared by the Big5 and the UTF-8 decoding tests; input is in the encoding under test and
// expected is always UTF-8.
struct Decoding {
    const char* name;
    Bytes input;
    std::string expected;
};

// A lead byte with an impossible partner uses up one byte: in A4 20 A4 A4 the space survives and
// the next pair still reads as 中. An unassigned but well-formed pair such as FE FE uses up both
// bytes.
TEST(TextEncoding, Big5ToUtf8DecodesUnreadableUnitsAsQuestionMark) {
    const Decoding cases[] = {
        {"byte never used in Big5", {0xFF, 'a'}, "?a"},
        {"lead byte cut off at the end", {'a', 0xA4}, "a?"},
        {"lead byte with an impossible second byte keeps it", {0xA4, 0x20, 0xA4, 0xA4}, "? 中"},
        {"unassigned pair is one character", {0xFE, 0xFE, 'x'}, "?x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextEncoding::Big5ToUtf8(c.input), c.expected) << c.name;
}

// Counting is by character, not by byte: 中 has three UTF-8 bytes and 😀 has four, yet each leaves
// one '?'. In the other direction 7F is the last byte kept and 80 the first replaced.
TEST(TextEncoding, AsciiReplacesEveryNonAsciiCharacterOnce) {
    EXPECT_EQ(TextEncoding::Utf8ToAscii("Az09~"), (Bytes{'A', 'z', '0', '9', '~'}));
    EXPECT_EQ(TextEncoding::Utf8ToAscii("a中é😀"), (Bytes{'a', '?', '?', '?'}));
    EXPECT_EQ(TextEncoding::AsciiToUtf8(Bytes{'a', 0x80, 0xFF, 0x7F}), std::string("a??\x7F"));
}

// F4 may not be followed by 90, so the four bytes above U+10FFFF are replaced one by one, while
// the cut-off F0 9F 98 is one unit.
TEST(TextEncoding, DecodeUtf8KeepsValidTextAndReplacesTheRest) {
    const Decoding cases[] = {
        {"valid mixed text", {'a', 0xE4, 0xB8, 0xAD, 0xF0, 0x9F, 0x98, 0x80}, "a中😀"},
        {"invalid lead byte", {0xFE, 'b'}, "?b"},
        {"truncated at the end", {'c', 0xF0, 0x9F, 0x98}, "c?"},
        {"above U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, "????"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextEncoding::DecodeUtf8(c.input), c.expected) << c.name;
}

// The text is 12000 bytes in UTF-8 and 9000 in Big5. The three-byte Big5 pattern makes likely
// buffer edges split a character: 4096 is 3 * 1365 + 1, just after a lead byte.
TEST(TextEncoding, ConvertsTextLongerThanOneWorkBuffer) {
    std::string text;
    Bytes big5;
    for (int i = 0; i < 3000; ++i) {
        text += "中a";
        big5.insert(big5.end(), {0xA4, 0xA4, 'a'});
    }
    EXPECT_EQ(TextEncoding::Utf8ToBig5(text), big5);
    EXPECT_EQ(TextEncoding::Big5ToUtf8(big5), text);
}

}  // namespace
