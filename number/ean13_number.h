// The digits and texts of one book label, derived from the typed number
// text by the row of its kind (number/number_kinds.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "number/number_kinds.h"

namespace label {

struct Ean13Number {
    std::string isbn_text;    // as typed or read
    const NumberKind* kind = &kCatchAllKind;  // a row of kNumberKinds
    std::string digit_string; // the number's characters (its kind's), without "-"
    std::string file_stem;    // last 8 characters of digit_string, made safe as a file name
    std::string ean_digits;   // the kind's prefix + digit_string
    std::array<int, 13> digits{};  // the symbol's: 0..11 as the kind forms them, 12 the check digit
    int check_digit = 0;
    std::string left_group;   // digits 1..6
    std::string right_group;  // digits 7..11 and the check digit
    // Whether the text is a well-formed number of its kind with the right
    // check character, and the check character it should carry ('\0' where
    // its kind has none).
    bool valid = false;
    char expected_check = '\0';
    // The caption above the bars, after the kind's word: the number as a
    // book prints it (with the hyphens the user gave or, where none were
    // given, those of the ISBN agency's ranges; as typed where neither is
    // known).
    std::string caption_text;
    // An EAN-2 or EAN-5 add-on's digits ("" for none); sheets and covers
    // draw it, a classic label never has one.
    std::string add_on;
};

// Never fails: any text is read as the first kind whose shapes it has, or
// as the 13-character catch-all ("978", the first nine characters of its
// digits, any that is not a digit counting 0). The check digit is always
// worked out anew. Characters of the stem that would change where the file
// goes ("/", "\", ":", control bytes) become "_", so a label always lands
// as a plain name in its output directory.
Ean13Number make_ean13_number(std::string_view isbn_text);
// The same into `number`, whose strings keep their room: a list's labels
// one after another.
void set_ean13_number(Ean13Number& number, std::string_view isbn_text);

// The file stem make_ean13_number gives the text, alone: what names its
// label, without the rest of the number's work.
std::string file_stem_of(std::string_view isbn_text);

// The GS1 check digit of the first twelve digits (weights 1 and 3 from the
// left, modulo 10): the one routine for every symbol's check digit.
int ean13_check_digit(const std::array<int, 13>& digits);

}  // namespace label
