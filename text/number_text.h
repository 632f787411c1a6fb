// Every way the program writes a number as text, in one place:
// - the number text of the label and the error report: a blank (or "-")
//   and the decimal digits without leading zeros, so 19 is " 19";
// - plain decimal digits ("19"): object numbers, counts, startxref;
// - a dimension with at most a few decimals and no trailing zeros
//   ("595.276", "612", "8.1"): PDF coordinates and sizes.
// The char* forms write at `out` and return the end; the room each needs
// is given beside it.
#pragma once

#include <cstdint>
#include <string>

namespace text {

inline constexpr std::size_t kMostDecimalDigits = 20;  // of a 64-bit value

// The decimal digits of `value` ending just before `end`, two a division
// (kDigitPairs: "00" to "99"); returns where they start (nothing is
// written for 0).
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr char* put_digits_before(char* end, std::uint64_t value) {
    const auto put_pair = [&end](std::size_t pair) {
        *--end = kDigitPairs[2 * pair + 1];
        *--end = kDigitPairs[2 * pair];
    };
    for (; value >= 100; value /= 100) put_pair(static_cast<std::size_t>(value % 100));
    if (value >= 10) put_pair(static_cast<std::size_t>(value));
    else if (value != 0) *--end = static_cast<char>('0' + value);
    return end;
}

// Plain decimal digits (at most 20 bytes).
constexpr char* put_decimal(char* out, std::uint64_t value) {
    std::size_t count = 1;
    for (std::uint64_t rest = value; rest >= 10; rest /= 10) ++count;
    char* const end = out + count;
    if (value == 0) *out = '0';
    else put_digits_before(end, value);
    return end;
}

// The number text (at most 21 bytes). Usable at compile time, for the
// tables of bar lines.
constexpr char* put_number_text(char* out, long value) {
    *out++ = value < 0 ? '-' : ' ';
    return put_decimal(out, value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value));
}

// At most `places` decimals (at most 6), rounded, without trailing zeros
// or a trailing point: at most 40 bytes for a magnitude below 1e30.
char* put_dimension(char* out, double value, int places);

inline std::string number_text(long value) {
    char buffer[24];
    return std::string(buffer, put_number_text(buffer, value));
}

inline std::string decimal_text(std::uint64_t value) {
    char buffer[kMostDecimalDigits];
    return std::string(buffer, put_decimal(buffer, value));
}

inline std::string dimension_text(double value, int places) {
    char buffer[48];
    return std::string(buffer, put_dimension(buffer, value, places));
}

// The same with a decimal comma, as the console's Spanish texts write it.
inline std::string comma_dimension_text(double value, int places) {
    std::string text = dimension_text(value, places);
    for (char& c : text)
        if (c == '.') c = ',';
    return text;
}

inline void append_dimension(std::string& out, double value, int places) {
    char buffer[48];
    out.append(buffer, put_dimension(buffer, value, places));
}

}  // namespace text
