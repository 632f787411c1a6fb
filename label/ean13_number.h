// The digits and texts of one book label, derived from the typed ISBN text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace label {

struct Ean13Number {
    std::string isbn_text;    // as typed or read
    std::string digit_string; // isbn_text (first 13 characters) without "-"
    std::string file_stem;    // last 8 characters of digit_string, made safe as a file name
    std::string ean_digits;   // "978" + digit_string; an ISBN-13's own digits
    std::array<int, 13> digits{};  // 0..11 from ean_digits (non-digits count 0), 12 the check digit
    int check_digit = 0;
    std::string left_group;   // digits 1..6
    std::string right_group;  // digits 7..11 and the check digit
    // Whether the text is a well-formed ISBN with the right check character,
    // and the check character it should carry ('\0' where its shape has none).
    bool valid_isbn = false;
    char expected_check = '\0';
};

// Never fails. An ISBN-13 (plain, or with hyphens) gives the symbol of its
// own digits; any other text is read as an ISBN-10: "978", the first nine
// characters of its digits (any that is not a digit counts 0), and the check
// digit worked out anew. Characters of the stem that would change where the file goes
// ("/", "\", ":", control bytes) become "_", so a label always lands as a
// plain name in its output directory.
Ean13Number make_ean13_number(std::string_view isbn_text);

// The GS1 check digit of the first twelve digits (weights 1 and 3 from the
// left, modulo 10): the one routine for every symbol's check digit.
int ean13_check_digit(const std::array<int, 13>& digits);

}  // namespace label
