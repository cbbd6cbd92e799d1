// The grouped "0,0" number format.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/NumberFormat.h"

// Runs a table of integers through NumberFormat::Grouped and compares the text: at least two
// digits, so 5 gives "05", a comma between groups of three, and a minus sign outside the padding,
// so -5 gives "-05".
TEST(NumberFormat, GroupedPatternCases) {
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {
        {5, "05"},
        {0, "00"},
        {7, "07"},
        {99, "99"},
        {100, "100"},
        {1000, "1,000"},
        {1234, "1,234"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-5, "-05"},
        {-1234567, "-1,234,567"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::Grouped(c.value), c.text) << c.value;
}
