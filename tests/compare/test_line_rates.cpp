// The compare game's line rates: the exact return of one turn, enumerated over
// every draw, agrees with the closed form worked out beside the rates, and the
// rates on the template keep a turn below its stake.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "compare/CompareFixture.h"
#include "compare/LineRates.h"
#include "content/CompareTemplate.h"

namespace {

// 0.94 + 99/100 * (R1+..+R7 + 6 R8 + R9 + R10)/729 + (R1+..+R5)/500, over 364500.
int64_t ClosedFormOver364500(const std::array<int32_t, 10>& r) {
    const int64_t ordinary = r[0] + r[1] + r[2] + r[3] + r[4] + r[5] + r[6] + 6 * r[7] + r[8] + r[9];
    const int64_t forced = r[0] + r[1] + r[2] + r[3] + r[4];
    // 364500 = 729 * 500; 0.94 * 364500 = 342630; 99/100 * x/729 = 495 x / 364500.
    return 342630 + 495 * ordinary + 729 * forced;
}

TEST(CompareLineRates, EnumeratedReturnMatchesTheClosedForm) {
    const std::array<int32_t, 10> tables[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, kLineRates,
        {0, 0, 0, 0, 0, 0, 0, 1, 0, 0},    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {2, 3, 4, 5, 6, 8, 10, 5, 15, 20},
    };
    for (const auto& r : tables) {
        const CompareReturn got = CompareTurnReturn(r);
        // got.num / got.den == closed / 364500
        EXPECT_EQ(got.num * 364500, ClosedFormOver364500(r) * got.den)
            << "rates " << r[0] << "," << r[1] << ",...," << r[9];
    }
}

TEST(CompareLineRates, TurnReturnsLessThanItsStakeButMostOfIt) {
    const double ret = static_cast<double>(kLineRatesReturn.num) / static_cast<double>(kLineRatesReturn.den);
    EXPECT_LT(ret, 1.0);
    EXPECT_GT(ret, 0.98) << "a house edge above 2 % makes the game unattractive";
    EXPECT_EQ(kLineRatesReturn.num * 4050, 4018 * kLineRatesReturn.den);
}

class CompareTemplateRates : public compare_test::CompareFixture {};

TEST_F(CompareTemplateRates, TemplateCarriesTheSharedRates) {
    Open(10);
    EXPECT_EQ(game->Line_Rate, kLineRates);
}

}  // namespace
