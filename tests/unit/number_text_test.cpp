#include "text/number_text.h"

#include <gtest/gtest.h>

#include "text/composed_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMostShownRoom = 80;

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
    for (const double value : values)
        for (const int places : {0, 1, 2, 3, 4, 6}) {
            char out[64];
            ASSERT_EQ(std::string(out, text::put_dimension(out, value, places)), printed(value, places))
                << value << " to " << places << " places";
        }
}

// The same bytes as std::to_chars's fixed form (its room once 64 bytes,
// a longer text none) over doubles of every exponent: random bit patterns
// (subnormals, whole numbers past 2^53, infinities and NaNs among them),
// values beside the halves of each place, and powers of two and ten;
// written again, the same (a sheet's figures kept by their bits).
TEST(NumberText, DimensionsAreToCharsFixedForEveryDouble) {
    const auto to_chars_fixed = [](double value, int places) {
        char shown[64];
        const auto [last, error] = std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, places);
        int end = error == std::errc{} ? static_cast<int>(last - shown) : 0;
        if (std::memchr(shown, '.', static_cast<std::size_t>(end)) != nullptr) {
            while (shown[end - 1] == '0') --end;
            if (shown[end - 1] == '.') --end;
        }
        return std::string(shown, static_cast<std::size_t>(end));
    };
    std::vector<double> values = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(), -std::numeric_limits<double>::max(),
                                  9007199254740993.0, 1e29, 9.999999999999999e29, 1e56, 1e57, 1e58, -1e57};
    for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
    for (int power = -30; power <= 60; ++power) {
        const double ten = std::pow(10.0, power);
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300), -ten});
    }
    std::uint64_t state = 0x2545f4914f6cdd1dULL;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state;
    };
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(next()));
    for (int i = 0; i < 100000; ++i) {
        // A half of some place, exactly or a step beside it.
        const int places = static_cast<int>(next() % 7);
        const double half = (static_cast<double>(next() >> 44) + 0.5) / std::pow(10.0, places);
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)});
    }
    // Each written twice: the second time as this thread last wrote it.
    for (const double value : values)
        for (int places = 0; places <= 6; ++places) {
            const std::string fixed = to_chars_fixed(value, places);
            for (int time = 0; time < 2; ++time) {
                char out[kMostShownRoom];
                ASSERT_EQ(std::string(out, text::put_dimension(out, value, places)), fixed)
                    << std::bit_cast<std::uint64_t>(value) << " to " << places << " places, time " << time;
            }
        }
}

}  // namespace
