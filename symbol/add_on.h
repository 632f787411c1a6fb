// EAN-2 and EAN-5 add-ons: the two or five digits after a number (a
// periodical's issue, a book's price), and their symbol's modules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace label {

// A text and its add-on: two or five digits after a blank or "+" at its end
// ("978-0-306-40615-7 51995", "0317-8471+05"); `add_on` is empty where there
// is none, and `number` then is the whole text.
struct SplitText {
    std::string_view number, add_on;
};
SplitText split_add_on(std::string_view text);

// Digits after a blank or "+" at a text's end that are neither two nor five
// ("5199" of "978-0-306-40615-7 5199"): the text before them as `number` and
// the digits as `add_on`; `add_on` is empty where the text ends otherwise.
// Its caller says whether `number` is a number, and so the digits an add-on.
SplitText misfit_add_on(std::string_view text);

// The add-on's modules, "1" dark: 20 for EAN-2, 47 for EAN-5.
std::string add_on_modules(std::string_view digits);

// Where digit `i`'s character starts, in modules from the add-on's start
// (its gap and quiet zone: symbol/ean13_symbol.h).
constexpr std::size_t add_on_digit_module(std::size_t i) { return 4 + 9 * i; }

}  // namespace label
