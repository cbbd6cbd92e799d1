// MyTools: 64-bit values round-trip through the preference store as decimal
// text; anything else reads as 0 with an error line that names the key.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/MyTools.h"

namespace {

// Store tests run against a new in-memory preference store for each test, while a log sink copies
// Error lines into errors_. A test writes through MyTools or straight through PlayerPrefs, reads
// back with GetLong, then checks the value together with the captured lines. The sink captures
// this, so TearDown has to remove it before the fixture object goes away. The time test needs no
// store, but it changes the process-wide TZ variable and puts the old state back at its end.
class MyToolsStore : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_shared<MemoryPreferenceStore>();
        PlayerPrefs::Use(store_);
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        PlayerPrefs::Use(nullptr);
    }
    std::shared_ptr<MemoryPreferenceStore> store_;
    std::vector<std::string> errors_;
};

TEST_F(MyToolsStore, LongsBeyond32BitsRoundTripAsPlainDecimalText) {
    struct Case {
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {5'000'000'000, "5000000000"},
        {-5'000'000'000, "-5000000000"},
        {0, "0"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        MyTools::SetLong("Vorn_Credit", c.value);
        EXPECT_EQ(PlayerPrefs::GetString("Vorn_Credit"), c.text);
        EXPECT_EQ(MyTools::GetLong("Vorn_Credit"), c.value) << c.text;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MyToolsStore, MalformedOrMissingTextReadsZeroAndLogsTheKey) {
    // Strict parsing is held here: no blanks, plus sign, separators or exponent.
    // 9223372036854775808 is the int64 maximum plus 1 and -9223372036854775809 the minimum minus
    // 1, so clamping or wrapping would show as a nonzero result.
    const char* const malformed[] = {
        "",
        "abc",
        "12x",
        " 12",
        "12 ",
        "+12",
        "1,000",
        "1e5",
        "9223372036854775808",
        "-9223372036854775809",
        "99999999999999999999",
    };
    for (const char* text : malformed) {
        errors_.clear();
        PlayerPrefs::SetString("Vorn_Credit", text);
        EXPECT_EQ(MyTools::GetLong("Vorn_Credit"), 0) << '"' << text << '"';
        // ASSERT, because the next line indexes errors_[0].
        ASSERT_EQ(errors_.size(), 1u) << '"' << text << '"';
        EXPECT_NE(errors_[0].find("\"Vorn_Credit\""), std::string::npos) << errors_[0];
    }

    errors_.clear();
    EXPECT_EQ(MyTools::GetLong("Never_Written"), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("\"Never_Written\""), std::string::npos) << errors_[0];
}

TEST(MyToolsTime, FormatsUnixSecondsInLocalTimeWithStrftimePattern) {
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv, which may invalidate the text getenv returned. Afterwards oldTz serves
    // only as a null test, telling an unset variable from an empty one.
    const std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(MyTools::ChangeTimeData(0, "%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
    // Past 2038: the seconds must not pass through 32 bits.
    EXPECT_EQ(MyTools::ChangeTimeData(4102444800, "%Y/%m/%d"), "2100/01/01");
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    EXPECT_EQ(MyTools::ChangeTimeData(0, "%H:%M"), "08:00");
    if (oldTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
