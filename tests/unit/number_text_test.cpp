#include "text/number_text.h"

#include <gtest/gtest.h>

#include "text/composed_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Decimal digits two at a time: every length, odd and even, the zero and
// the largest value, and the cross-reference table's form (digits written
// over a field of zeros).
TEST(NumberText, DecimalDigitsOfEveryLength) {
    const struct {
        std::uint64_t value;
        std::string_view text;
    } cases[] = {{0, "0"},        {7, "7"},          {10, "10"},     {99, "99"},
                 {100, "100"},    {101, "101"},      {1000, "1000"}, {12345, "12345"},
                 {9'999'999'999ULL, "9999999999"},   {18'446'744'073'709'551'615ULL, "18446744073709551615"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char out[text::kMostDecimalDigits];
        EXPECT_EQ(std::string_view(out, text::put_decimal(out, c.value)), c.text);
        std::string field = "0000000000";
        if (c.value < 10'000'000'000ULL) {
            text::put_digits_before(field.data() + field.size(), c.value);
            // Nothing is written for 0: the field keeps its zeros.
            EXPECT_EQ(field, std::string(10 - c.text.size(), '0') + std::string(c.text));
        }
    }
    char out[24];
    EXPECT_EQ(std::string_view(out, text::put_number_text(out, -105)), "-105");
    EXPECT_EQ(std::string_view(out, text::put_number_text(out, 60)), " 60");
}

// Texts composed at compile time: whole numbers of any sign, decimals
// rounded to their places, trailing zeros and comma dropped.
TEST(NumberText, ComposedTextsWriteTheirFigures) {
    static constexpr text::ComposedText kComposed{"de ", -5, " a ", 5'000'000L, ": ", text::Decimal{31.9}, " x ",
                                                  text::Decimal{39.0}, " ", text::Decimal{-0.25, 2}, " ",
                                                  text::Decimal{1.05, 2}, " ", text::Decimal{46.06}, " ",
                                                  text::Decimal{2.5, 0}};
    static_assert(kComposed.view() == "de -5 a 5000000: 31,9 x 39 -0,25 1,05 46,1 3");
    EXPECT_EQ(std::string(kComposed), "de -5 a 5000000: 31,9 x 39 -0,25 1,05 46,1 3");
}

// Dimensions round as printf rounds the exact binary value (halves of the
// last place included), and lose their trailing zeros.
TEST(NumberText, DimensionsRoundAsPrintfDoes) {
    const auto printed = [](double value, int places) {
        char shown[64];
        int end = std::snprintf(shown, sizeof shown, "%.*f", places, value);
        if (std::string_view(shown, static_cast<std::size_t>(end)).find('.') != std::string_view::npos) {
            while (shown[end - 1] == '0') --end;
            if (shown[end - 1] == '.') --end;
        }
        return std::string(shown, static_cast<std::size_t>(end));
    };
    std::vector<double> values = {0.0,    -0.0,   0.125,   0.375,   2.5,       0.005,   1.0005, 122.0,  -3.14159,
                                  1e-9,   95.5,   283.465, 0.0625,  1234.5678, 1e15,    -0.5,   0.045,  14400.0};
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        values.push_back(static_cast<double>(state >> 11) / static_cast<double>(1ULL << 40) - 4096.0);
    }
    // Ties at every place (a dyadic value whose last shown digit is
    // followed by a 5 and nothing after), both signs, and magnitudes from
    // the subnormal to past 1e9: rounded in whole numbers or by to_chars,
    // the same text.
    for (int n = -4000; n <= 4000; ++n) values.push_back(n / 16.0);
    for (const double tie : {0.5, 2.5, 0.25, 0.75, 0.125, 0.375, 1.0625, 3.03125, 999999999.5, 1.5e-5})
        for (const double sign : {1.0, -1.0}) values.push_back(sign * tie);
    for (const double edge : {999999999.9996, 1e9, 1e9 - 1e-7, 0x1p-75, 0x1p-76, 0x1.fffffffffffffp-76, 5e-324, 1e-7,
                              0.49999999999999994, 0.5000000000000001, 4503599627370495.5})
        values.push_back(edge);
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
        values.push_back(std::ldexp(unit, static_cast<int>(state % 120) - 80) * (state & 1 ? -1 : 1));
    }
    for (const double value : values)
        for (const int places : {0, 1, 2, 3, 4, 5, 6}) {
            char out[64];
            ASSERT_EQ(std::string(out, text::put_dimension(out, value, places)), printed(value, places))
                << value << " to " << places << " places";
        }
}

}  // namespace
