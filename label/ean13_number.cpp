#include "label/ean13_number.h"

namespace label {
namespace {

char plain_file_name_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return '_';
    return c;
}

}  // namespace

Ean13Number make_ean13_number(std::string_view isbn_text) {
    Ean13Number n;
    n.isbn_text = std::string(isbn_text);
    for (char c : isbn_text.substr(0, 13))
        if (c != '-') n.digit_string += c;

    const std::string_view digits = n.digit_string;
    for (char c : digits.substr(digits.size() > 8 ? digits.size() - 8 : 0))
        n.file_stem += plain_file_name_char(c);

    n.ean_digits = "978" + n.digit_string;
    for (std::size_t i = 0; i < 13; ++i) {
        const char c = i < n.ean_digits.size() ? n.ean_digits[i] : '0';
        n.digits[i] = (c >= '0' && c <= '9') ? c - '0' : 0;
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
