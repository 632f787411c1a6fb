#include "number/ean13_number.h"

#include <algorithm>

#include "text/characters.h"
#include "number/isbn_ranges.h"
#include "number/isbn_text.h"

namespace label {
namespace {

char plain_file_name_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return '_';
    return c;
}

// The value of the character at `at` when it is a digit, else 0.
int digit_value(std::string_view text, std::size_t at) {
    const char c = text[at];
    return text::character_size(text, at) == 1 && c >= '0' && c <= '9' ? c - '0' : 0;
}

void set_groups(Ean13Number& n) {
    n.check_digit = ean13_check_digit(n.digits);
    n.digits[12] = n.check_digit;
    char groups[12];
    for (std::size_t i = 0; i < 12; ++i) groups[i] = static_cast<char>('0' + n.digits[i + 1]);
    n.left_group.assign(groups, 6);
    n.right_group.assign(groups + 6, 6);
}

// `text` without its hyphens (and, for an ISSN, its "x" as "X").
void assign_without_hyphens(std::string& out, std::string_view text, bool capital_x = false) {
    out.resize(text.size());
    std::size_t kept = 0;
    for (char c : text)
        if (c != '-') out[kept++] = capital_x && c == 'x' ? 'X' : c;
    out.resize(kept);
}

// The number of the EAN digits in `ean` (12 or 13 digits), the check digit
// worked out.
void set_digits(Ean13Number& n, std::string_view ean) {
    for (std::size_t i = 0; i < 12; ++i) n.digits[i] = ean[i] - '0';
    set_groups(n);
    char digits[13];
    ean.copy(digits, 12);
    digits[12] = static_cast<char>('0' + n.check_digit);
    n.ean_digits.assign(digits, 13);
}

// The stem from the last eight characters of `digits`, which start at `at`.
void set_file_stem(Ean13Number& n, std::string_view digits, std::size_t at) {
    const std::string_view stem = digits.substr(at);
    n.file_stem.resize(stem.size());
    for (std::size_t i = 0; i < stem.size(); ++i) n.file_stem[i] = plain_file_name_char(stem[i]);
}

// ISSN 0317-8471: 977, the seven digits, the variant 00.
void set_issn_number(Ean13Number& n, std::string_view text) {
    if (text.starts_with("ISSN ")) text.remove_prefix(5);
    assign_without_hyphens(n.digit_string, text, true);
    const std::string_view issn = n.digit_string;
    set_file_stem(n, issn, 0);
    char ean[12] = {'9', '7', '7', 0, 0, 0, 0, 0, 0, 0, '0', '0'};
    issn.copy(ean + 3, 7);
    set_digits(n, {ean, 12});
    n.caption_word = "ISSN";
    n.caption_text.assign(issn.substr(0, 4)).append("-").append(issn.substr(4));
    n.expected_check = issn_check_character(issn.substr(0, 7));
    n.valid_isbn = issn[7] == n.expected_check;
}

// M-2306-7118-7: the symbol of 9790 and the nine digits, the caption with
// 979-0 for the M.
void set_old_ismn_number(Ean13Number& n, std::string_view text) {
    std::string_view rest = text.substr(1);
    if (rest.starts_with("-")) rest.remove_prefix(1);
    assign_without_hyphens(n.digit_string, rest);
    n.digit_string.insert(0, "9790");
    set_file_stem(n, n.digit_string, n.digit_string.size() > 8 ? n.digit_string.size() - 8 : 0);
    set_digits(n, n.digit_string);
    n.caption_word = "ISMN";
    n.caption_text.assign("979-0-").append(rest);
    n.expected_check = static_cast<char>('0' + n.check_digit);
    n.valid_isbn = n.digit_string.back() == n.expected_check;
}

}  // namespace

Ean13Number make_ean13_number(std::string_view isbn_text) {
    Ean13Number n;
    set_ean13_number(n, isbn_text);
    return n;
}

void set_ean13_number(Ean13Number& n, std::string_view isbn_text) {
    n = Ean13Number{};  // every field as new (an empty string moved in leaves the room there)
    n.isbn_text.assign(isbn_text);
    if (is_issn_text(isbn_text)) return set_issn_number(n, isbn_text);
    if (is_old_ismn(isbn_text)) return set_old_ismn_number(n, isbn_text);
    n.caption_text.assign(isbn_text);
    const bool isbn13 = is_plain_isbn13(isbn_text) || is_hyphenated_isbn13(isbn_text);
    // ASCII, as every real number is, reads a byte a character: the
    // character walks below are then plain counts.
    const bool ascii = std::all_of(isbn_text.begin(), isbn_text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::size_t read_size = ascii ? std::min<std::size_t>(isbn_text.size(), 13) : text::after_characters(isbn_text, 13);
    const std::string_view read = isbn13 ? isbn_text : isbn_text.substr(0, read_size);
    assign_without_hyphens(n.digit_string, read);

    const std::string_view digits = n.digit_string;
    const std::size_t length = ascii ? digits.size() : text::character_count(digits);
    set_file_stem(n, digits, length <= 8 ? 0 : ascii ? length - 8 : text::after_characters(digits, length - 8));

    std::size_t position = 0;
    if (isbn13) {
        n.ean_digits.assign(digits);
    } else {
        // The prefix, then the first nine characters of the ISBN's digits,
        // read in the ISBN text alone so that no byte of it can join the prefix.
        n.ean_digits.assign("978").append(digits);
        n.digits[0] = 9;
        n.digits[1] = 7;
        n.digits[2] = 8;
        position = 3;
    }
    for (std::size_t at = 0; position < 12 && at < digits.size(); ++position) {
        if (ascii) {
            n.digits[position] = digits[at] >= '0' && digits[at] <= '9' ? digits[at] - '0' : 0;
            ++at;
            continue;
        }
        n.digits[position] = digit_value(digits, at);
        at += text::character_size(digits, at);
    }

    set_groups(n);

    if (isbn13) {
        n.expected_check = static_cast<char>('0' + n.check_digit);
        n.valid_isbn = digits.back() == n.expected_check;
        if (digits.starts_with("9790")) {
            n.caption_word = "ISMN";  // sheet music: hyphens only as given
        } else if (is_plain_isbn13(isbn_text)) {
            if (auto hyphenated = hyphenated_isbn13(digits)) n.caption_text = std::move(*hyphenated);
        }
        return;
    }
    const bool plain_isbn10 = is_plain_isbn10(isbn_text);
    if (plain_isbn10 || is_hyphenated_isbn10(isbn_text)) {
        n.expected_check = isbn10_check_character(digits.substr(0, 9));
        n.valid_isbn = (digits[9] == 'x' ? 'X' : digits[9]) == n.expected_check;
        if (plain_isbn10)
            if (auto hyphenated = hyphenated_isbn10(isbn_text)) n.caption_text = std::move(*hyphenated);
    }
}

int ean13_check_digit(const std::array<int, 13>& digits) {
    int sum = 0;
    int weight = 1;
    for (std::size_t i = 0; i < 12; ++i) {
        sum += digits[i] * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

}  // namespace label
