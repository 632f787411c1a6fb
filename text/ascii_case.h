// ASCII letters in lower case, the rest as it is: names and codes compared
// in any case, whatever the locale (UTF-8 bytes pass unchanged).
#pragma once

#include <string>
#include <string_view>

namespace text {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ascii_lower_case(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii_lower(c);
    return lower;
}

}  // namespace text
