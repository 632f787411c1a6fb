// The program's way of writing an integer into text: a blank (or "-") and the
// decimal digits, so 19 is " 19".
#pragma once

#include <charconv>
#include <string>

namespace label {

inline void append_number_text(std::string& out, long value) {
    char buf[24];
    buf[0] = value < 0 ? '-' : ' ';
    const unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                              : static_cast<unsigned long>(value);
    auto end = std::to_chars(buf + 1, buf + sizeof buf, magnitude).ptr;
    out.append(buf, end);
}

inline std::string number_text(long value) {
    std::string s;
    append_number_text(s, value);
    return s;
}

}  // namespace label
