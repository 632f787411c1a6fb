// The shapes of number text the program knows, and the modulo-11 check
// character of those whose check character is one (ISO 2108's ISBN-10,
// ISO 3297's ISSN). The 13-digit numbers carry the EAN-13 check digit,
// ean13_check_digit(). number/number_kinds.h says which shape is which kind.
#pragma once

#include <span>
#include <string_view>

namespace label {

// 13 digits starting "978" or "979" (but not "9790", an ISMN's), plain as
// printed under a barcode or with hyphens between its digit groups (no
// hyphen first, last or doubled, 14 to 17 characters): an ISBN-13.
bool is_isbn13_text(std::string_view text);
// The same shapes with the digits starting "9790": an ISMN.
bool is_ismn_text(std::string_view text);
// Nine digits and a digit or "X" (either case), plain or with three hyphens
// in 13 characters, as the list format and the prompt have always asked
// for: an ISBN-10.
bool is_isbn10_text(std::string_view text);
// An ISMN in its old ten-character form: "M", then nine digits, with
// hyphens between groups or none ("M-2306-7118-7", "M230671187").
bool is_old_ismn_text(std::string_view text);
// An ISSN (ISO 3297): seven digits and a digit or "X" (either case), plain
// ("0317847X"), with its hyphen ("0317-8471") or after "ISSN "
// ("ISSN 0317-8471").
bool is_issn_text(std::string_view text);

// The modulo-11 check character of the first weights.size() characters of
// `digits` ("0".."9"), each times its weight: 11 less the sum modulo 11,
// "0" for 11 and "X" for 10.
char modulo11_check_character(std::string_view digits, std::span<const int> weights);

}  // namespace label
