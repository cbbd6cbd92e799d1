// Decimal text both ways on any standard library: NumberParse::Double accepts
// exactly what std::from_chars accepts for a whole string and reads the same
// value, and NumberFormat::Shortest writes what std::to_chars writes, whatever
// the process locale.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <string>

#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

namespace {

// Checks the number parser and formatter against the standard library. Reference reduces
// std::from_chars to a verdict and a value, which the first test compares with NumberParse::Double
// for each string in kCases; the last test compares NumberFormat::Shortest with std::to_chars. The
// test between them changes the process-wide numeric locale and restores it.
struct FromChars {
    bool ok = false;
    double value = 0;
};

FromChars Reference(const std::string& s) {
    FromChars r;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, r.value);
    // from_chars succeeds on a valid prefix: "1,5" reads 1 and leaves ptr at the comma, so only
    // ptr == end refuses it. "1e400" is consumed whole, so there only ec refuses it.
    r.ok = ec == std::errc() && ptr == end;
    return r;
}

const char* const kCases[] = {
    "0",
    "1",
    "-1",
    "0.5",
    ".5",
    "5.",
    "-.25",
    "1e3",
    "1E3",
    "1e+3",
    "1e-3",
    "2.5e2",
    "86400",
    "0.02",
    "123456789.125",
    "inf",
    "-inf",
    "nan",
    "INF",
    "infinity",
    // Refused by both.
    "",
    "-",
    ".",
    "+1",
    " 1",
    "1 ",
    "1,5",
    "0x10",
    "1e",
    "1e+",
    "e3",
    "--1",
    "1.2.3",
    "abc",
    "1e400",
    "-1e400",
    "1_0",
    "\t2",
};

TEST(NumberParse, AcceptsAndReadsWhatFromCharsDoes) {
    for (const char* c : kCases) {
        const std::string s = c;
        const FromChars want = Reference(s);
        // No case reads as -7, so a parse that returns true without storing a value fails the
        // comparison.
        double got = -7;
        const bool ok = NumberParse::Double(s, got);
        EXPECT_EQ(ok, want.ok) << "input \"" << s << "\"";
        if (ok && want.ok) {
            if (std::isnan(want.value)) {
                EXPECT_TRUE(std::isnan(got)) << "input \"" << s << "\"";
            } else {
                EXPECT_EQ(got, want.value) << "input \"" << s << "\"";
            }
        }
    }
}

TEST(NumberParse, CommaLocaleDoesNotChangeThePoint) {
    // Copied because a later setlocale call may overwrite the returned string.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    double v = 0;
    EXPECT_TRUE(NumberParse::Double("2.5", v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(NumberParse::Double("2,5", v));
    // Restored before the skip, since GTEST_SKIP returns from the test and later tests share the
    // locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!comma) GTEST_SKIP() << "no comma locale installed; the point was checked under the current one";
}

TEST(NumberFormat, ShortestWritesWhatToCharsWrites) {
    // Covers both notations: to_chars picks the shorter and prefers fixed on a tie, so 0.001 stays
    // "0.001" while 0.0001 becomes "1e-04".
    const double values[] = {0,
                             1,
                             -1,
                             10,
                             2.5,
                             0.1,
                             1.0 / 3,
                             100,
                             1200,
                             123456789,
                             1e15,
                             1e16,
                             1e20,
                             1.5e300,
                             0.001,
                             0.0001,
                             1e-5,
                             5e-324,
                             1.7976931348623157e308,
                             -0.25,
                             3.14159,
                             86400,
                             0.02};
    for (double v : values) {
        char buf[64];
        // to_chars writes no terminating null, so ptr marks where the text ends.
        auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ec, std::errc());
        EXPECT_EQ(NumberFormat::Shortest(v), std::string(buf, ptr)) << "value " << v;
    }
}

}  // namespace
