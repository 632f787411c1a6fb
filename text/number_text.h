// The program's way of writing an integer into text: a blank (or "-") and the
// decimal digits without leading zeros, so 19 is " 19".
#pragma once

#include <string>

namespace text {

// Writes the number text of `value` at `out` (at most 21 bytes) and returns
// the end. Usable at compile time, for the tables of bar lines.
constexpr char* put_number_text(char* out, long value) {
    *out++ = value < 0 ? '-' : ' ';
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) *out++ = digits[--count];
    return out;
}

inline std::string number_text(long value) {
    char buffer[24];
    return std::string(buffer, put_number_text(buffer, value));
}

}  // namespace text
