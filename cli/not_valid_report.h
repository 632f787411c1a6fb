// The report on a text that is not a valid number of its kind, as every
// mode gives it: "84-730555-8-0 no es un ISBN válido (su carácter de
// control sería 6)".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "number/ean13_number.h"

namespace driver {

// Its pieces, as the console shows each under its fit rule: `shown` (the
// text as the mode shows it), " no es un ", the kind's word and " válido" in
// one, and where the kind has a check character " (su carácter de control
// sería ", that character, ")".
std::vector<std::string> not_valid_pieces(std::string_view shown, const label::Ean13Number& number);

// The pieces as one text, for a line wrapped at blanks.
std::string not_valid_report(std::string_view shown, const label::Ean13Number& number);

// Digits after a number that would be its add-on but are neither two nor
// five (symbol/add_on.h): kBadAddOnStart, the digits, kBadAddOnEnd.
std::string bad_add_on(std::string_view digits);

}  // namespace driver
