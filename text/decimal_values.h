// Numbers in option values as a shop writes them, with a decimal comma or a
// decimal point, and the rule that no value reads two ways.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// "1,5", "1.5", "-2", "7": an optional minus, digits, and a decimal comma or
// point with digits after it; nothing else (no blanks, no exponent).
std::optional<double> decimal_value(std::string_view text);

// One way of reading a pair: its two numbers as typed ("1" and "5").
struct PairReading {
    std::string first, second;
};

// Two numbers in one value (a shift's DX and DY, a sheet's margins or
// pitches), separated by ";" ("1,5;-2") or by "," where that comma can be
// nothing else ("1.5,-2", "1,5,-2,5"). A comma that could be the separator
// or a decimal comma ("1,5": 1 and 5, or 1.5 alone; "1,5,2": 1.5 and 2, or 1
// and 5.2) makes the value ambiguous, and it is refused with both readings.
struct DecimalPair {
    enum class Outcome { kRead, kWrong, kAmbiguous };
    Outcome outcome = Outcome::kWrong;
    double first = 0, second = 0;           // kRead
    std::array<PairReading, 2> readings{};  // kAmbiguous; a lone number's second is "0"
};
DecimalPair decimal_pair(std::string_view text);

// A number as typed, written with a decimal comma, as the console writes
// numbers ("1.5" as "1,5").
std::string with_decimal_comma(std::string_view number);

}  // namespace text
