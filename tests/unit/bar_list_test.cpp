#include "render/bar_list.h"

#include <gtest/gtest.h>

#include <string>

#include "render/bar_text.h"

namespace {

// The standard's patterns, written out here on their own (ISO/IEC 15420,
// number sets A, B and C), not taken from the tables under test.
constexpr const char* kSetA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
constexpr const char* kSetB[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                 "0111001", "0000101", "0010001", "0001001", "0010111"};
// Set C is set A with every module inverted.
std::string set_c(int digit) {
    std::string pattern = kSetA[digit];
    for (char& m : pattern) m = m == '1' ? '0' : '1';
    return pattern;
}

std::string line(const label::BarList& bars, std::size_t i) { return std::string(bars.lines[i].view()); }

TEST(BarList, SampleHasTheGuardsAndTheDataBarsOfItsDigits) {
    const label::BarList bars = label::build_bar_list(label::make_ean13_number("84-730555-8-6"));
    EXPECT_EQ(bars.bar_bytes, 869);
    ASSERT_GE(bars.count, 7U);
    EXPECT_EQ(line(bars, 0), "1 w");
    EXPECT_EQ(line(bars, 1), "16 15 m 16 70 l B*");
    EXPECT_EQ(line(bars, 2), "18 15 m 18 70 l B*");
    // Left digit 7 in set A is 0111011: modules at x = 20, 21, 22, 24, 25.
    EXPECT_EQ(line(bars, 3), " 20 25 m  20 70 l B*");
    EXPECT_EQ(line(bars, bars.count - 2), " 108 15 m  108 70 l B*");
    EXPECT_EQ(line(bars, bars.count - 1), " 110 15 m  110 70 l B*");
}

// Reads the bars back into the 95 modules of the symbol, starting at x = 16.
std::string modules_of(const label::BarList& bars) {
    std::string modules(95, '0');
    for (std::size_t i = 1; i < bars.count; ++i) {
        const int x = std::stoi(line(bars, i));
        modules.at(static_cast<std::size_t>(x - 16)) = '1';
    }
    return modules;
}

TEST(BarList, EveryDigitDrawsItsStandardPatternAndByteCount) {
    for (char d = '0'; d <= '9'; ++d) {
        const std::string isbn = std::string("") + d + d + "-" + d + d + d + d + d + d + "-" + d + "-" + d;
        SCOPED_TRACE(isbn);
        const label::Ean13Number number = label::make_ean13_number(isbn);
        const label::BarList bars = label::build_bar_list(number);
        const std::string modules = modules_of(bars);

        EXPECT_EQ(modules.substr(0, 3), "101");
        EXPECT_EQ(modules.substr(45, 5), "01010");
        EXPECT_EQ(modules.substr(92, 3), "101");
        EXPECT_EQ(modules.substr(3, 7), kSetA[7]);   // the fixed 7 of "978"
        EXPECT_EQ(modules.substr(10, 7), kSetB[8]);  // and its 8
        // The rest of the left half: sets B A B A for positions 3..6 (A B B A B A for a leading 9).
        const int digit = d - '0';
        EXPECT_EQ(modules.substr(17, 7), kSetB[digit]);
        EXPECT_EQ(modules.substr(24, 7), kSetA[digit]);
        EXPECT_EQ(modules.substr(31, 7), kSetB[digit]);
        EXPECT_EQ(modules.substr(38, 7), kSetA[digit]);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(modules.substr(50 + 7 * static_cast<std::size_t>(k), 7), set_c(digit));
        EXPECT_EQ(modules.substr(85, 7), set_c(number.check_digit));

        int data_lines = 0, bytes = 0;
        for (std::size_t i = 3; i < bars.count; ++i) {
            const std::string text = line(bars, i);
            if (text.find(" 25 m ") == std::string::npos) continue;
            ++data_lines;
            bytes += static_cast<int>(text.size()) + 1;
            EXPECT_EQ(text.size(), std::stoi(text) < 100 ? 20U : 22U) << text;
        }
        EXPECT_EQ(bars.count, static_cast<std::size_t>(data_lines) + 7);
        EXPECT_GE(data_lines, 29);
        EXPECT_LE(data_lines, 49);
        EXPECT_EQ(bars.bar_bytes, bytes);
    }
}

// The prepared runs a label's content stream copies are the lines
// build_bar_list() makes, for every digit at every position: number k has
// the digit k in each of its twelve places.
TEST(BarList, PreparedRunsAreTheListsLinesForEveryDigitAndPosition) {
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        label::Ean13Number number;
        number.digits.fill(digit);
        number.digits[0] = 9;
        const label::BarList bars = label::build_bar_list(number);
        std::string lines;
        for (std::size_t i = 0; i < bars.count; ++i) (lines += bars.lines[i].view()) += '\n';
        std::string put(label::kMostBarLinesBytes, '\0');
        put.resize(static_cast<std::size_t>(label::put_bar_lines(put.data(), number) - put.data()));
        EXPECT_EQ(put, lines);
    }
}

}  // namespace
