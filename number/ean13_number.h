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
    // Whether the text is a well-formed number of its kind (ISBN, ISMN or
    // ISSN) with the right check character, and the check character it
    // should carry ('\0' where its shape has none).
    bool valid_isbn = false;
    char expected_check = '\0';
    // The caption above the bars: the kind's word and the number as a book
    // prints it (with the hyphens the user gave or, where none were given,
    // those of the ISBN agency's ranges; as typed where neither is known).
    std::string_view caption_word = "ISBN";
    std::string caption_text;
    // An EAN-2 or EAN-5 add-on's digits ("" for none); sheets and covers
    // draw it, a classic label never has one.
    std::string add_on;
};

// Never fails. An ISBN-13 (plain, or with hyphens) gives the symbol of its
// own digits, and so does an ISMN (979-0, the caption "ISMN"); an old ISMN
// (M-2306-7118-7) the symbol of 9790 and its digits; an ISSN the symbol 977,
// its seven digits, the variant 00 and the check digit (the caption
// "ISSN 0317-8471", the file stem its eight characters); any other text is
// read as an ISBN-10: "978", the first nine characters of its digits (any
// that is not a digit counts 0), and the check digit worked out anew. Characters of the stem that would change where the file goes
// ("/", "\", ":", control bytes) become "_", so a label always lands as a
// plain name in its output directory.
Ean13Number make_ean13_number(std::string_view isbn_text);
// The same into `number`, whose strings keep their room: a list's labels
// one after another.
void set_ean13_number(Ean13Number& number, std::string_view isbn_text);

// The GS1 check digit of the first twelve digits (weights 1 and 3 from the
// left, modulo 10): the one routine for every symbol's check digit.
int ean13_check_digit(const std::array<int, 13>& digits);

}  // namespace label
