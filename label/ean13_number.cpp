#include "label/ean13_number.h"

namespace label {
namespace {

// Texts are UTF-8 on this system's consoles; a character may take several
// bytes, and ASCII texts (every real ISBN) read as before.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset where the character after the first `count` ones starts.
std::size_t after_characters(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if (!continues_character(text[i]) && seen++ == count) break;
    }
    return i;
}

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += continues_character(c) ? 0 : 1;
    return count;
}

char plain_file_name_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return '_';
    return c;
}

}  // namespace

Ean13Number make_ean13_number(std::string_view isbn_text) {
    Ean13Number n;
    n.isbn_text = std::string(isbn_text);
    for (char c : isbn_text.substr(0, after_characters(isbn_text, 13)))
        if (c != '-') n.digit_string += c;

    const std::string_view digits = n.digit_string;
    const std::size_t length = character_count(digits);
    for (char c : digits.substr(length > 8 ? after_characters(digits, length - 8) : 0))
        n.file_stem += plain_file_name_char(c);

    n.ean_digits = "978" + n.digit_string;
    // digits[i] is the value of character i when it is a digit, else 0.
    std::size_t position = 0;
    for (std::size_t i = 0; i < n.ean_digits.size() && position < 13; ++position) {
        const char c = n.ean_digits[i++];
        bool single_byte = true;
        while (i < n.ean_digits.size() && continues_character(n.ean_digits[i])) ++i, single_byte = false;
        n.digits[position] = (single_byte && c >= '0' && c <= '9') ? c - '0' : 0;
    }

    int sum = 0;
    int weight = 1;
    for (std::size_t i = 0; i < 12; ++i) {
        sum += n.digits[i] * weight;
        weight = 4 - weight;
    }
    n.check_digit = (10 - sum % 10) % 10;
    n.digits[12] = n.check_digit;

    for (std::size_t i = 1; i <= 6; ++i) n.left_group += static_cast<char>('0' + n.digits[i]);
    for (std::size_t i = 7; i <= 12; ++i) n.right_group += static_cast<char>('0' + n.digits[i]);
    return n;
}

}  // namespace label
