// The shapes of ISBN text the program knows, and their check characters
// (ISO 2108: ISBN-10 weights 10 down to 2 modulo 11, "X" for 10; ISBN-13 as
// EAN-13, weights 1 and 3 modulo 10).
#pragma once

#include <string_view>

namespace label {

// "978" or "979" and ten more digits, nothing else: an ISBN-13 as printed
// under a barcode.
bool is_plain_isbn13(std::string_view text);
// An ISBN-13 with hyphens between its digit groups: 13 digits starting
// "978" or "979", no hyphen first, last or doubled, 14 to 17 characters.
bool is_hyphenated_isbn13(std::string_view text);
// Nine digits and a digit or "X" (either case): an ISBN-10 without hyphens.
bool is_plain_isbn10(std::string_view text);
// An ISBN-10 with its three hyphens: 13 characters, as the list format and
// the prompt have always asked for.
bool is_hyphenated_isbn10(std::string_view text);

// An ISMN in its old ten-character form: "M", then nine digits, with
// hyphens between groups or none ("M-2306-7118-7", "M230671187"). The
// 13-digit form (9790...) has the shapes of an ISBN-13.
bool is_old_ismn(std::string_view text);
// An ISSN (ISO 3297): seven digits and a digit or "X" (either case), plain
// ("0317847X"), with its hyphen ("0317-8471") or after "ISSN "
// ("ISSN 0317-8471").
bool is_issn_text(std::string_view text);

// Whether a typed answer or a list line is an ISBN text the program makes a
// label for: `thirteen` says the text is 13 characters long as the mode
// counts them (the original rule, whatever they are), else one of the
// shapes above: a plain ISBN-10, a hyphenated ISBN-13 (or 979-0 ISMN), an
// old ISMN or an ISSN.
bool is_accepted_isbn_text(std::string_view text, bool thirteen);

// Whether a text has one of the number shapes above (no 13-character
// catch-all): what a cover takes.
bool is_number_text(std::string_view text);

// The ISBN-10 check character of the first nine digits, given as
// characters "0".."9" (weights 10 to 2, modulo 11, "X" for 10). The EAN-13
// check digit, which an ISBN-13 carries, is ean13_check_digit().
char isbn10_check_character(std::string_view nine_digits);
// The ISSN check character of the first seven digits (weights 8 to 2,
// modulo 11, "X" for 10).
char issn_check_character(std::string_view seven_digits);

}  // namespace label
