// Byte-record codec of DataTransform: the exact bytes each writer appends,
// what each reader returns and leaves behind, and the short-list failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "util/DataTransform.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the string's bytes as they are, without any conversion, so it suits plain ASCII
// expectations.
Bytes Ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// a is taken by value, so the caller's list stays untouched and the extended copy is returned.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Collects the log lines written while it is alive.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the object must stay where it was built until
    // the destructor has run. Error lines get the prefix "E ", lines of any other level "I ".
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            lines.push_back((level == LogLevel::Error ? "E " : "I ") + std::string(line));
        });
    }
    // Takes the sink out before lines is destroyed; a later log call would otherwise write into a
    // dead vector.
    ~LogCapture() { Log::SetSink({}); }
    std::vector<std::string> lines;
};

// ---- writers ---------------------------------------------------------------

struct WriteCase {
    // Also becomes part of the test's name, see the instantiation below.
    const char* name;
    // Calls one writer on the list it is given, with the arguments of the case bound inside.
    std::function<void(Bytes&)> write;
    // Only what the writer adds; the marker byte in front is put there by the test.
    Bytes appended;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// Every list starts with a marker byte so that appending (not replacing) is
// checked too.
constexpr uint8_t kMarker = 0xEE;

class CodecWriter : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CodecWriter, AppendsExactBytes) {
    const WriteCase& c = GetParam();
    LogCapture log;
    Bytes list{kMarker};
    // The list already holds the marker, so a writer that cleared or overwrote the list would lose
    // it and fail the comparison.
    c.write(list);
    EXPECT_EQ(list, Concat({kMarker}, c.appended));
    // front() is evaluated only when the check fails, that is when there is a line to show, so an
    // empty list is never read here.
    EXPECT_TRUE(log.lines.empty()) << "writers log nothing; first line: " << log.lines.front();
}

using DT = DataTransform;

// Numbers go out low byte first: 4660 is 0x1234 and becomes 34 12. A byte-number field wider than
// four bytes is filled up with zeros even for negative values, so -1 in six bytes is four FF and
// two 00. Decimal width is a minimum that includes the sign: -42 at width 5 is "-0042", at width 2
// still "-42". Text width is exact and counted in Big5 bytes, so a cut at 3 keeps one whole
// character and half of the next. Sizes of zero or less add nothing, except for decimals, which at
// width 0 are still written whole.
const WriteCase kWriteCases[] = {
    {"IntOne", [](Bytes& l) { DT::Add_Int(l, 1); }, {0x01, 0x00, 0x00, 0x00}},
    {"IntMinusOne", [](Bytes& l) { DT::Add_Int(l, -1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
    {"IntMin", [](Bytes& l) { DT::Add_Int(l, std::numeric_limits<int32_t>::min()); }, {0x00, 0x00, 0x00, 0x80}},
    {"IntMixed", [](Bytes& l) { DT::Add_Int(l, 0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
    {"LongOne", [](Bytes& l) { DT::Add_Long(l, 1); }, {0x01, 0, 0, 0, 0, 0, 0, 0}},
    {"LongMinusTwo", [](Bytes& l) { DT::Add_Long(l, -2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"LongHighBytes",
     [](Bytes& l) { DT::Add_Long(l, 0x0102030405060708LL); },
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
    {"BitNumberTwoBytes", [](Bytes& l) { DT::addBytesBitNumber(l, 2, 4660); }, {0x34, 0x12}},
    {"BitNumberSixBytesPadsZeros", [](Bytes& l) { DT::addBytesBitNumber(l, 6, 1); }, {0x01, 0, 0, 0, 0, 0}},
    {"BitNumberSixBytesNegative", [](Bytes& l) { DT::addBytesBitNumber(l, 6, -1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
    {"BitNumberOneByteKeepsLowByte", [](Bytes& l) { DT::addBytesBitNumber(l, 1, 0x1FF); }, {0xFF}},
    {"BitNumberZeroSize", [](Bytes& l) { DT::addBytesBitNumber(l, 0, 5); }, {}},
    {"BitNumberNegativeSize", [](Bytes& l) { DT::addBytesBitNumber(l, -3, 5); }, {}},
    {"AsciiPadded", [](Bytes& l) { DT::Add_AssciiNumber(l, 5, 42); }, {0x30, 0x30, 0x30, 0x34, 0x32}},
    {"AsciiTooLongWrittenWhole", [](Bytes& l) { DT::Add_AssciiNumber(l, 2, 12345); }, {0x31, 0x32, 0x33, 0x34, 0x35}},
    {"AsciiZero", [](Bytes& l) { DT::Add_AssciiNumber(l, 3, 0); }, Ascii("000")},
    {"AsciiZeroSize", [](Bytes& l) { DT::Add_AssciiNumber(l, 0, 7); }, Ascii("7")},
    {"AsciiNegativeSignBeforePadding", [](Bytes& l) { DT::Add_AssciiNumber(l, 5, -42); }, Ascii("-0042")},
    {"AsciiNegativeExactFit", [](Bytes& l) { DT::Add_AssciiNumber(l, 3, -42); }, Ascii("-42")},
    {"AsciiNegativeTooLong", [](Bytes& l) { DT::Add_AssciiNumber(l, 2, -42); }, Ascii("-42")},
    {"AsciiIntMin", [](Bytes& l) { DT::Add_AssciiNumber(l, 12, std::numeric_limits<int32_t>::min()); },
     Ascii("-02147483648")},
    {"StringPaddedWithZeros", [](Bytes& l) { DT::Add_String(l, 6, "ab"); }, {0x61, 0x62, 0, 0, 0, 0}},
    {"StringCut", [](Bytes& l) { DT::Add_String(l, 2, "abc"); }, {0x61, 0x62}},
    {"StringBig5", [](Bytes& l) { DT::Add_String(l, 5, "中文"); }, {0xA4, 0xA4, 0xA4, 0xE5, 0}},
    {"StringCutSplitsBig5Character", [](Bytes& l) { DT::Add_String(l, 3, "中文"); }, {0xA4, 0xA4, 0xA4}},
    {"StringUnencodableBecomesQuestionMark", [](Bytes& l) { DT::Add_String(l, 4, "é😀a"); }, {'?', '?', 'a', 0}},
    {"StringZeroSize", [](Bytes& l) { DT::Add_String(l, 0, "ab"); }, {}},
    {"StringNegativeSize", [](Bytes& l) { DT::Add_String(l, -1, "ab"); }, {}},
};

// The case name is used as the test's suffix, so each name must be unique within its table and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(ByteList, CodecWriter, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- readers ---------------------------------------------------------------

using Value = std::variant<int32_t, uint32_t, int64_t, uint64_t, std::string>;

// One read from a prepared list. A variant carries the results of all readers through a single
// table, and it compares the held type as well as the value: int32_t 1 does not equal uint32_t 1,
// so expected has to be spelled with the reader's exact type.
struct ReadCase {
    const char* name;
    // The whole list before the read, often with extra bytes behind the field to show that the
    // reader stops in the right place.
    Bytes input;
    // The explicit Value return type of the lambdas turns each reader's own result type into the
    // variant.
    std::function<Value(Bytes&)> read;
    Value expected;
    // What must still be in the list afterwards: the bytes behind the field after a good read, the
    // unchanged input after a short one.
    Bytes remaining;
    // Left out means that no line may be logged. The eight-byte integer readers rely on this:
    // their short-list cases expect silence, while the four-byte ones expect a message.
    std::vector<std::string> log = {};  // exact lines, level-prefixed
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class CodecReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CodecReader, ReturnsValueAndLeavesRest) {
    const ReadCase& c = GetParam();
    LogCapture log;
    // Readers remove what they consume, so they work on a copy; the case itself is const.
    Bytes list = c.input;
    const Value got = c.read(list);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(list, c.remaining);
    // Compares the full list of lines, so an extra, missing or repeated message fails the case
    // too.
    EXPECT_EQ(log.lines, c.log);
}

// Expected log text shared by several cases, with the "I " that LogCapture puts before lines that
// are not errors. These strings must stay above kReadCases, which copies them while it is being
// initialized, and that runs in order of definition.
const std::string kShort4 = "I 資料長皮不足4byte!";
const std::string kShortText = "I 讀取之字串長度太長了!!";

// A read is all or nothing: when the list is shorter than the field, the result is zero or empty
// and no byte is removed. A six-byte number field yields only its low four bytes, 01 02 03 04 as
// 0x04030201, yet all six are consumed. Decimal digits are not validated: a space is 0x20 - 0x30 =
// -16, as a byte 240, so " 1" reads as 240 * 10 + 1 = 2401. Too many digits wrap: 99999999999 - 23
// * 4294967296 = 1215752191. Text ends at the first zero byte, but the full field is removed.
const ReadCase kReadCases[] = {
    // fixed-size integers
    {"IntOne", {0x01, 0x00, 0x00, 0x00, 0x05}, [](Bytes& l) -> Value { return DT::Get_Int(l); }, int32_t{1}, {0x05}},
    {"IntMinusOne", {0xFF, 0xFF, 0xFF, 0xFF}, [](Bytes& l) -> Value { return DT::Get_Int(l); }, int32_t{-1}, {}},
    {"UIntAllOnes",
     {0xFF, 0xFF, 0xFF, 0xFF},
     [](Bytes& l) -> Value { return DT::Get_uInt(l); },
     uint32_t{4294967295u},
     {}},
    {"IntShortListUnchanged",
     {0x01, 0x02, 0x03},
     [](Bytes& l) -> Value { return DT::Get_Int(l); },
     int32_t{0},
     {0x01, 0x02, 0x03},
     {kShort4}},
    {"UIntShortListUnchanged", {}, [](Bytes& l) -> Value { return DT::Get_uInt(l); }, uint32_t{0}, {}, {kShort4}},
    {"LongMixed",
     {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xAA},
     [](Bytes& l) -> Value { return DT::Get_Long(l); },
     int64_t{0x0102030405060708LL},
     {0xAA}},
    {"LongMinusTwo",
     {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     [](Bytes& l) -> Value { return DT::Get_Long(l); },
     int64_t{-2},
     {}},
    {"ULongAllOnes",
     Bytes(8, 0xFF),
     [](Bytes& l) -> Value { return DT::Get_uLong(l); },
     std::numeric_limits<uint64_t>::max(),
     {}},
    {"LongShortListUnchangedNoLog", Bytes(7, 0x11), [](Bytes& l) -> Value { return DT::Get_Long(l); }, int64_t{0},
     Bytes(7, 0x11)},
    {"ULongShortListUnchangedNoLog", Bytes(7, 0x11), [](Bytes& l) -> Value { return DT::Get_uLong(l); }, uint64_t{0},
     Bytes(7, 0x11)},

    // byte-number fields
    {"BitNumberTwoBytesUnsigned",
     {0xFF, 0xFF, 0x09},
     [](Bytes& l) -> Value { return DT::getBytesBitNumber(l, 2); },
     int32_t{65535},
     {0x09}},
    {"BitNumberFourBytesSigned",
     {0xFF, 0xFF, 0xFF, 0xFF},
     [](Bytes& l) -> Value { return DT::getBytesBitNumber(l, 4); },
     int32_t{-1},
     {}},
    {"BitNumberWideFieldReadsLowFourRemovesAll",
     {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07},
     [](Bytes& l) -> Value { return DT::getBytesBitNumber(l, 6); },
     int32_t{0x04030201},
     {0x07}},
    {"BitNumberShortListUnchanged",
     {0x01, 0x02},
     [](Bytes& l) -> Value { return DT::getBytesBitNumber(l, 3); },
     int32_t{0},
     {0x01, 0x02},
     {"I 資料長皮不足!arrData.Count=2 numSize:3"}},
    {"BitNumberZeroSizeReadsNothing",
     {0x01},
     [](Bytes& l) -> Value { return DT::getBytesBitNumber(l, 0); },
     int32_t{0},
     {0x01}},

    // decimal fields
    {"AsciiPadded", Ascii("00042!"), [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 5); }, int32_t{42},
     Ascii("!")},
    {"AsciiNegative",
     Ascii("-0042"),
     [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 5); },
     int32_t{-42},
     {}},
    {"AsciiIntMin",
     Ascii("-2147483648"),
     [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 11); },
     std::numeric_limits<int32_t>::min(),
     {}},
    {"AsciiNonDigitAddsReducedValue",
     Ascii(" 1"),
     [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 2); },
     int32_t{240 * 10 + 1},
     {}},
    {"AsciiWrapsIn32Bits",
     Ascii("99999999999"),
     [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 11); },
     int32_t{1215752191},
     {}},  // 99999999999 mod 2^32
    {"AsciiShortListUnchanged",
     Ascii("004"),
     [](Bytes& l) -> Value { return DT::getBytesAssciiNumber(l, 5); },
     int32_t{0},
     Ascii("004"),
     {"I 資料長皮不足!arrData.Count=3 numSize:5"}},

    // text fields
    {"StringUpToFirstZero",
     Concat(Ascii("ab"), {0, 0, 0, 0, 0x7A}),
     [](Bytes& l) -> Value { return DT::Get_String(l, 6); },
     std::string("ab"),
     {0x7A}},
    {"StringFullFieldNoZero",
     Ascii("abc"),
     [](Bytes& l) -> Value { return DT::Get_String(l, 3); },
     std::string("abc"),
     {}},
    {"StringStartingWithZeroIsEmptyButRemoved",
     {0x00, 0x61, 0x62, 0x63},
     [](Bytes& l) -> Value { return DT::Get_String(l, 3); },
     std::string(),
     {0x63}},
    {"StringBytesAfterZeroIgnored",
     {0x61, 0x00, 0x62},
     [](Bytes& l) -> Value { return DT::Get_String(l, 3); },
     std::string("a"),
     {}},
    {"StringBig5",
     {0xA4, 0xA4, 0xA4, 0xE5, 0x00},
     [](Bytes& l) -> Value { return DT::Get_String(l, 5); },
     std::string("中文"),
     {}},
    {"StringInvalidBig5BecomesQuestionMark",
     {0xFF, 0x61, 0xA4},
     [](Bytes& l) -> Value { return DT::Get_String(l, 3); },
     std::string("?a?"),
     {}},
    {"StringShortListUnchanged",
     Bytes(9, 0x61),
     [](Bytes& l) -> Value { return DT::Get_String(l, 10); },
     std::string(),
     Bytes(9, 0x61),
     {kShortText}},
    {"StringZeroSizeReadsNothing",
     {0x61},
     [](Bytes& l) -> Value { return DT::Get_String(l, 0); },
     std::string(),
     {0x61}},
    {"StringNegativeSizeReadsNothing",
     {0x61},
     [](Bytes& l) -> Value { return DT::Get_String(l, -2); },
     std::string(),
     {0x61}},
    {"Utf8Field",
     {0xE4, 0xB8, 0xAD, 0x00, 0x01},
     [](Bytes& l) -> Value { return DT::Get_StringUTF8(l, 4); },
     std::string("中"),
     {0x01}},
    {"Utf8InvalidBecomesQuestionMark",
     {0xC3, 0x28, 0xE4, 0xB8},
     [](Bytes& l) -> Value { return DT::Get_StringUTF8(l, 4); },
     std::string("?(?"),
     {}},
    {"Utf8ShortListUnchanged",
     {0x61, 0x62},
     [](Bytes& l) -> Value { return DT::Get_StringUTF8(l, 3); },
     std::string(),
     {0x61, 0x62},
     {kShortText}},

    // skipping
    {"MovePosition",
     {1, 2, 3},
     [](Bytes& l) -> Value {
         // The effect of a skip shows only in the remaining bytes, so the lambda returns a fixed
         // empty string just to satisfy Value.
         DT::Move_Position(l, 2);
         return std::string();
     },
     std::string(),
     {3}},
    {"MovePositionShortListUnchanged",
     {1, 2, 3},
     [](Bytes& l) -> Value {
         // Skipping five of three bytes must not remove the three that are there; like the
         // readers, it leaves the list alone and logs both counts.
         DT::Move_Position(l, 5);
         return std::string();
     },
     std::string(),
     {1, 2, 3},
     {"I 資料長皮不足!arrData.Count=3 indexoff:5"}},
};

// Names may repeat between the two tables, as "IntOne" does, because each table instantiates a
// different suite.
INSTANTIATE_TEST_SUITE_P(ByteList, CodecReader, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- whole records ---------------------------------------------------------

TEST(ByteRecord, ReadsBackEveryFieldInWriteOrder) {
    // Fields carry no tag or type, so reader and writer have to agree on order and widths; one
    // wrong width shifts every field after it.
    Bytes record;
    DT::Add_Int(record, -123456);
    // Too large for 32 bits, so a long that lost its upper half would not read back.
    DT::Add_Long(record, -9000000000000LL);
    // The top bit of the third byte (AB) is set, yet the value reads back positive: a three-byte
    // field is not sign-extended.
    DT::addBytesBitNumber(record, 3, 0x00ABCDEF);
    DT::Add_AssciiNumber(record, 6, -77);
    // Two Chinese characters of two bytes each plus two letters make 6 bytes in Big5; the other 6
    // are zeros, which the reader drops.
    DT::Add_String(record, 12, "繁體ab");
    DT::Add_AssciiNumber(record, 4, 9876);
    DT::Add_String(record, 4, "ok");
    // Eight bytes for a 32-bit value: 4D followed by seven zeros. The read below takes the low
    // four and removes all eight.
    DT::addBytesBitNumber(record, 8, 77);
    // 49 bytes in total. Checking the size first separates a wrong field width from a wrong value
    // in the reads below.
    ASSERT_EQ(record.size(), 4u + 8 + 3 + 6 + 12 + 4 + 4 + 8);

    EXPECT_EQ(DT::Get_Int(record), -123456);
    EXPECT_EQ(DT::Get_Long(record), -9000000000000LL);
    EXPECT_EQ(DT::getBytesBitNumber(record, 3), 0x00ABCDEF);
    EXPECT_EQ(DT::getBytesAssciiNumber(record, 6), -77);
    EXPECT_EQ(DT::Get_String(record, 12), "繁體ab");
    EXPECT_EQ(DT::getBytesAssciiNumber(record, 4), 9876);
    // Written as Big5 but read as UTF-8: this works because ASCII letters have the same single
    // byte in both, and would not for the Chinese text above.
    EXPECT_EQ(DT::Get_StringUTF8(record, 4), "ok");
    EXPECT_EQ(DT::getBytesBitNumber(record, 8), 77);
    EXPECT_TRUE(record.empty()) << record.size() << " bytes left over";
}

TEST(ByteRecord, ShortReadCanBeRetriedWhenTheRestArrives) {
    LogCapture log;
    Bytes full;
    DT::Add_Int(full, 31337);
    // 31337 is 0x7A69, stored as 69 7A 00 00; only 69 7A has arrived so far.
    Bytes partial(full.begin(), full.begin() + 2);
    // The 0 alone cannot tell a short list from a stored zero; what makes the retry possible is
    // that the two bytes stay in the list.
    EXPECT_EQ(DT::Get_Int(partial), 0);
    partial.insert(partial.end(), full.begin() + 2, full.end());
    EXPECT_EQ(DT::Get_Int(partial), 31337);
    EXPECT_TRUE(partial.empty());
    // Exactly one line, from the first attempt; the successful retry adds none.
    EXPECT_EQ(log.lines, std::vector<std::string>{kShort4});
}

TEST(ByteRecord, NegativeDecimalsRoundTripAtEveryWidth) {
    // The smallest int32_t is the hard case, since its magnitude 2147483648 does not fit in an
    // int32_t. The values on either side of -10 check the step from one digit to two.
    const int32_t values[] = {-1, -9, -10, -42, -99999, -2147483647, std::numeric_limits<int32_t>::min(), 0, 7};
    for (int32_t v : values) {
        // The longest value has 11 characters, so widths up to 13 cover too narrow, exact and
        // padded fields for each value.
        for (int width = 1; width <= 13; ++width) {
            Bytes list;
            DT::Add_AssciiNumber(list, width, v);
            const int written = static_cast<int>(list.size());
            // The longer of the requested width and the plain text wins: -42 takes 3 bytes at
            // width 2 and 5 bytes at width 5.
            EXPECT_EQ(written, std::max(width, static_cast<int>(std::to_string(v).size())))
                << "value " << v << " width " << width;
            // Reads back with the length really written, not with width: at width 2 the field
            // "-42" would be cut to "-4" and leave a byte behind.
            EXPECT_EQ(DT::getBytesAssciiNumber(list, written), v) << "value " << v << " width " << width;
            EXPECT_TRUE(list.empty());
        }
    }
}

// A UTF-8 text and the number of bytes it takes once converted to Big5.
struct LengthCase {
    const char* text;
    int32_t big5Bytes;
};

// The count is neither characters nor UTF-8 bytes: four Chinese characters are 12 bytes in UTF-8
// but 8 here, and an emoji of four UTF-8 bytes counts as 1. It matches the bytes Add_String writes
// for such text before padding or cutting, where an unencodable character also becomes a single
// '?'.
TEST(ByteRecord, StringLengthCountsBig5Bytes) {
    const LengthCase cases[] = {
        {"", 0},         {"ab中", 4},            // two Latin letters and one character Big5 holds
        {"繁體中文", 8}, {"€", 2},    {"😀", 1},  // not in Big5: written as one '?'
        {"a\xFF", 2},                            // invalid UTF-8 byte: one '?'
    };
    for (const auto& c : cases) EXPECT_EQ(DT::Get_StringLength(c.text), c.big5Bytes) << "text \"" << c.text << "\"";
}

}  // namespace
