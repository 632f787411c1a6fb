#include "number/ean13_number.h"

#include <algorithm>

#include "text/characters.h"

namespace label {
namespace {

char plain_file_name_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) return '_';
    return c;
}

constexpr char capital_x(char c) { return c == 'x' ? 'X' : c; }

// The text of the number itself: without its kind's lead (and a hyphen
// right after it).
std::string_view number_part(const NumberKind& kind, std::string_view text) {
    if (kind.lead.empty() || !text.starts_with(kind.lead)) return text;
    text.remove_prefix(kind.lead.size());
    if (text.starts_with("-")) text.remove_prefix(1);
    return text;
}

// `text` without its hyphens, an "x" as "X" where `capital`.
void assign_without_hyphens(std::string& out, std::string_view text, bool capital) {
    out.resize(text.size());
    std::size_t kept = 0;
    for (char c : text)
        if (c != '-') out[kept++] = capital ? capital_x(c) : c;
    out.resize(kept);
}

// The stem from the last eight characters of `digits`.
void set_file_stem(std::string& file_stem, std::string_view digits, bool ascii) {
    const std::size_t length = ascii ? digits.size() : text::character_count(digits);
    const std::size_t at = length <= 8 ? 0 : ascii ? length - 8 : text::after_characters(digits, length - 8);
    const std::string_view stem = digits.substr(at);
    file_stem.resize(stem.size());
    for (std::size_t i = 0; i < stem.size(); ++i) file_stem[i] = plain_file_name_char(stem[i]);
}

// The text read as its kind reads it: the number's part of it, and whether
// that is ASCII, as every real number is (a byte a character: the
// character walks are then plain counts). Its characters without hyphens
// go to `digit_string`.
struct NumberRead {
    std::string_view number;
    bool ascii;
};
NumberRead read_number(std::string& digit_string, const NumberKind& kind, std::string_view isbn_text) {
    const std::string_view number = number_part(kind, isbn_text);
    const bool ascii = std::all_of(number.begin(), number.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::size_t read_size = kind.read_characters == 0 ? number.size()
                                  : ascii ? std::min(number.size(), kind.read_characters)
                                          : text::after_characters(number, kind.read_characters);
    assign_without_hyphens(digit_string, number.substr(0, read_size), kind.capital_x == CapitalX::kCaptionAndFileName);
    return {number, ascii};
}

// The symbol's digits from the prefix, the number's characters and the
// variant, the check digit worked out, and the two groups under the bars.
void set_digits(Ean13Number& n, const NumberKind& kind, bool ascii) {
    std::size_t position = 0;
    for (char c : kind.prefix) n.digits[position++] = c - '0';
    const std::string_view digits = n.digit_string;
    const std::size_t end = 12 - kind.variant.size();
    for (std::size_t at = 0; position < end && at < digits.size(); ++position) {
        // ASCII, as every real number is, reads a byte a character.
        const std::size_t size = ascii ? 1 : text::character_size(digits, at);
        const char c = digits[at];
        n.digits[position] = size == 1 && c >= '0' && c <= '9' ? c - '0' : 0;
        at += size;
    }
    for (std::size_t i = 0; i < kind.variant.size(); ++i) n.digits[end + i] = kind.variant[i] - '0';
    n.check_digit = ean13_check_digit(n.digits);
    n.digits[12] = n.check_digit;
    char groups[12];
    for (std::size_t i = 0; i < 12; ++i) groups[i] = static_cast<char>('0' + n.digits[i + 1]);
    n.left_group.assign(groups, 6);
    n.right_group.assign(groups + 6, 6);
}

// The check character the kind's rule asks for, and whether the number
// carries it.
void set_check(Ean13Number& n, const NumberKind& kind) {
    switch (kind.check.method) {
    case CheckMethod::kNone: return;
    case CheckMethod::kEan13: n.expected_check = static_cast<char>('0' + n.check_digit); break;
    case CheckMethod::kModulo11: n.expected_check = modulo11_check_character(n.digit_string, kind.check.weights); break;
    }
    n.valid = capital_x(n.digit_string.back()) == n.expected_check;
}

void set_caption(Ean13Number& n, const NumberKind& kind, std::string_view number) {
    const CaptionForm& form = kind.caption;
    const std::string_view digits = n.digit_string;
    if (form.hyphen_after != 0) {
        n.caption_text.assign(digits.substr(0, form.hyphen_after)).append("-").append(digits.substr(form.hyphen_after));
    } else {
        n.caption_text.assign(form.lead).append(number);
        if (form.range_hyphens != nullptr && number.find('-') == std::string_view::npos)
            if (auto hyphenated = form.range_hyphens(digits)) n.caption_text = std::move(*hyphenated);
    }
    if (kind.capital_x != CapitalX::kNowhere && !n.caption_text.empty())
        n.caption_text.back() = capital_x(n.caption_text.back());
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
    const NumberKind& kind = number_kind(isbn_text);
    n.kind = &kind;
    const NumberRead read = read_number(n.digit_string, kind, isbn_text);
    set_file_stem(n.file_stem, n.digit_string, read.ascii);
    n.ean_digits.assign(kind.prefix).append(n.digit_string);
    set_digits(n, kind, read.ascii);
    set_check(n, kind);
    set_caption(n, kind, read.number);
}

std::string file_stem_of(std::string_view isbn_text) {
    std::string digit_string;
    std::string stem;
    const NumberRead read = read_number(digit_string, number_kind(isbn_text), isbn_text);
    set_file_stem(stem, digit_string, read.ascii);
    return stem;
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
