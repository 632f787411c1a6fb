/*
 * Derives a label's digits and texts from the typed ISBN. The text's shape decides first how much
 * of it is read and whether "978" goes in front; the twelve digits then give the check digit, and
 * the printed groups come from the finished array. Validity is judged last, against the typed
 * check character, and a bad one does not stop the label.
 */
#include "label/ean13_number.h"

#include "text/characters.h"
#include "label/isbn_text.h"

namespace label {
namespace {

char plain_file_name_char(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control bytes
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return '_';
    return c;
}

// The value of the character at `at` when it is a digit, else 0.
int digit_value(std::string_view text, std::size_t at) {
    const char c = text[at];
    return text::character_size(text, at) == 1 && c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

Ean13Number make_ean13_number(std::string_view isbn_text) {
    Ean13Number n;
    n.isbn_text = std::string(isbn_text);
    const bool isbn13 = is_plain_isbn13(isbn_text) || is_hyphenated_isbn13(isbn_text);
    const std::string_view read = isbn13 ? isbn_text : isbn_text.substr(0, text::after_characters(isbn_text, 13));
    for (char c : read)
        if (c != '-') n.digit_string += c;

    const std::string_view digits = n.digit_string;
    const std::size_t length = text::character_count(digits);
    // Counts characters, not bytes, so the cut never splits a UTF-8 sequence: "9783161484100"
    // gives "61484100".
    for (char c : digits.substr(length > 8 ? text::after_characters(digits, length - 8) : 0))
        n.file_stem += plain_file_name_char(c);

    std::size_t position = 0;
    if (isbn13) {
        n.ean_digits = n.digit_string;
    } else {
        // The prefix, then the first nine characters of the ISBN's digits,
        // read in the ISBN text alone so that no byte of it can join the prefix.
        n.ean_digits = "978" + n.digit_string;
        n.digits[0] = 9;
        n.digits[1] = 7;
        n.digits[2] = 8;
        position = 3;
    }
    // Steps by whole characters, so one of several bytes fills a single position, as 0. A short
    // text leaves the remaining positions at their initial 0.
    for (std::size_t at = 0; position < 12 && at < digits.size(); ++position) {
        n.digits[position] = digit_value(digits, at);
        at += text::character_size(digits, at);
    }

    n.check_digit = ean13_check_digit(n.digits);
    // Must be stored before right_group is built, which ends with this digit.
    n.digits[12] = n.check_digit;

    for (std::size_t i = 1; i <= 6; ++i) n.left_group += static_cast<char>('0' + n.digits[i]);
    for (std::size_t i = 7; i <= 12; ++i) n.right_group += static_cast<char>('0' + n.digits[i]);

    if (isbn13) {
        n.expected_check = static_cast<char>('0' + n.check_digit);
        n.valid_isbn = digits.back() == n.expected_check;
    } else if (is_plain_isbn10(isbn_text) || is_hyphenated_isbn10(isbn_text)) {
        n.expected_check = isbn10_check_character(digits.substr(0, 9));
        // A lower-case "x" is accepted as the check character X.
        n.valid_isbn = (digits[9] == 'x' ? 'X' : digits[9]) == n.expected_check;
    }
    return n;
}

int ean13_check_digit(const std::array<int, 13>& digits) {
    int sum = 0;
    int weight = 1;
    for (std::size_t i = 0; i < 12; ++i) {
        sum += digits[i] * weight;
        // Alternates 1 and 3.
        weight = 4 - weight;
    }
    // For 978030640615 the sum is 93, so the digit is 7. The outer modulo turns 10 into 0 when the
    // sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

}  // namespace label
