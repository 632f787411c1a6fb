// Option values' numbers: decimal commas and points, and pairs that read
// one way only.
#include "text/decimal_values.h"

#include <gtest/gtest.h>

namespace {

using Outcome = text::DecimalPair::Outcome;

// The values compare exactly because 1.5, -2 and 80 have exact binary forms. The refused texts
// include several that strtod would accept, such as "1e2", " 1", "+1", "inf" and "0x10": digits
// are needed on both sides of a single separator, and only a minus may lead.
TEST(DecimalValues, NumbersTakeACommaOrAPoint) {
    EXPECT_EQ(text::decimal_value("1,5"), 1.5);
    EXPECT_EQ(text::decimal_value("1.5"), 1.5);
    EXPECT_EQ(text::decimal_value("-2"), -2);
    EXPECT_EQ(text::decimal_value("80"), 80);
    for (const char* wrong : {"", "-", ",5", "5,", "1,5,2", "1.5.2", "1e2", " 1", "+1", "1,5;2", "inf", "0x10"})
        EXPECT_FALSE(text::decimal_value(wrong).has_value()) << wrong;
}

// A comma may separate the pair or mark decimals. "1,5,-2,5" has one reading, since neither number
// can hold two commas; "1,5,2" has two, 1 and 5,2 or 1,5 and 2, so both are handed back and none
// is chosen.
TEST(DecimalValues, APairIsReadOneWayOrRefusedWithBothReadings) {
    const struct {
        const char* text;
        Outcome outcome;
        double first, second;                     // kRead
        const char* readings[2][2];                // kAmbiguous
    } cases[] = {
        {"1,5;-2", Outcome::kRead, 1.5, -2, {}},
        {"1.5,-2", Outcome::kRead, 1.5, -2, {}},  // a comma beside points can only separate
        {"2,-1.5", Outcome::kRead, 2, -1.5, {}},
        {"1,5,-2,5", Outcome::kRead, 1.5, -2.5, {}},
        {"1;5", Outcome::kRead, 1, 5, {}},
        {"1,5", Outcome::kAmbiguous, 0, 0, {{"1", "5"}, {"1,5", "0"}}},
        {"0,0", Outcome::kAmbiguous, 0, 0, {{"0", "0"}, {"0,0", "0"}}},
        {"1,5,2", Outcome::kAmbiguous, 0, 0, {{"1", "5,2"}, {"1,5", "2"}}},
        {"1.5", Outcome::kWrong, 0, 0, {}},  // one number where two are needed
        {"1", Outcome::kWrong, 0, 0, {}},
        {"1;", Outcome::kWrong, 0, 0, {}},
        {"1;2;3", Outcome::kWrong, 0, 0, {}},
        {"a,b", Outcome::kWrong, 0, 0, {}},
        {"", Outcome::kWrong, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const text::DecimalPair pair = text::decimal_pair(c.text);
        EXPECT_EQ(pair.outcome, c.outcome);
        if (c.outcome == Outcome::kRead) {
            EXPECT_EQ(pair.first, c.first);
            EXPECT_EQ(pair.second, c.second);
        }
        // The other rows leave their readings as null pointers, so they must not be compared.
        if (c.outcome == Outcome::kAmbiguous) {
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(pair.readings[i].first, c.readings[i][0]);
                EXPECT_EQ(pair.readings[i].second, c.readings[i][1]);
            }
        }
    }
    // The pair's readings are shown with commas too.
    EXPECT_EQ(text::with_decimal_comma("-1.25"), "-1,25");
}

}  // namespace
