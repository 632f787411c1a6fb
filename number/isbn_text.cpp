/*
 * Sorts texts into number shapes by their length, digits, hyphens and leading characters; no shape
 * test verifies a check character. The hyphenated 13-digit, old ISMN and ISSN tests strip the
 * hyphens into a small buffer and test what is left, while a hyphenated ISBN-10 is read in one
 * pass. modulo11_check_character() stands apart and computes a check character from the digits it
 * is given.
 */
#include "number/isbn_text.h"

#include <algorithm>

namespace label {
namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

bool has_isbn13_prefix(std::string_view digits) { return digits.starts_with("978") || digits.starts_with("979"); }

// Hyphens only between other characters, never two together; `hyphens`
// is how many there are.
bool hyphens_between_groups(std::string_view text, std::size_t& hyphens) {
    hyphens = 0;
    // Refusing a hyphen in front also keeps text[i - 1] below inside the text.
    if (text.empty() || text.front() == '-' || text.back() == '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-') continue;
        ++hyphens;
        if (text[i - 1] == '-') return false;
    }
    return true;
}

// The text without its hyphens, for the short texts the shapes below
// allow (longer ones are none of them, and come back empty).
class WithoutHyphens {
public:
    explicit WithoutHyphens(std::string_view text) {
        if (text.size() > sizeof bytes_) return;
        for (char c : text)
            if (c != '-') bytes_[size_++] = c;
    }
    // The view points into this object, so it must not outlive it.
    operator std::string_view() const { return {bytes_, size_}; }
    std::size_t size() const { return size_; }

private:
    char bytes_[17];
    std::size_t size_ = 0;
};

bool is_plain_isbn13(std::string_view text) {
    return text.size() == 13 && all_digits(text) && has_isbn13_prefix(text);
}

bool is_hyphenated_isbn13(std::string_view text) {
    std::size_t hyphens = 0;
    // Thirteen digits and up to four hyphens: the upper bound also keeps the text within
    // WithoutHyphens' room.
    if (text.size() < 14 || text.size() > 17 || !hyphens_between_groups(text, hyphens)) return false;
    return hyphens > 0 && is_plain_isbn13(WithoutHyphens(text));
}

// An ISBN-13's shapes whose digits start "9790" or not, as `ismn` asks.
bool is_thirteen_digit_text(std::string_view text, bool ismn) {
    if (is_plain_isbn13(text)) return text.starts_with("9790") == ismn;
    return is_hyphenated_isbn13(text) && std::string_view(WithoutHyphens(text)).starts_with("9790") == ismn;
}

bool is_plain_isbn10(std::string_view text) {
    return text.size() == 10 && all_digits(text.substr(0, 9)) && (is_digit(text[9]) || text[9] == 'X' || text[9] == 'x');
}

bool is_hyphenated_isbn10(std::string_view text) {
    // One pass: three hyphens between groups, nine digits and a last digit or X.
    if (text.size() != 13 || text.front() == '-' || text.back() == '-') return false;
    std::size_t hyphens = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') {
            if (text[i - 1] == '-') return false;
            ++hyphens;
        } else if (is_digit(c) || (kept == 9 && (c == 'X' || c == 'x'))) {
            ++kept;
        } else {
            return false;
        }
    }
    // Thirteen characters less three hyphens leave ten, so an X taken as the tenth is the last
    // character.
    return hyphens == 3;
}

}  // namespace

bool is_isbn13_text(std::string_view text) { return is_thirteen_digit_text(text, false); }

bool is_ismn_text(std::string_view text) { return is_thirteen_digit_text(text, true); }

bool is_isbn10_text(std::string_view text) { return is_plain_isbn10(text) || is_hyphenated_isbn10(text); }

bool is_old_ismn_text(std::string_view text) {
    // With at least ten characters, `rest` is not empty when its front is read.
    if (text.size() < 10 || text.size() > 13 || text[0] != 'M') return false;
    std::size_t hyphens = 0;
    std::string_view rest = text.substr(1);
    if (rest.front() == '-') rest.remove_prefix(1);  // "M-2306-..."
    const WithoutHyphens digits(rest);
    return hyphens_between_groups(rest, hyphens) && digits.size() == 9 && all_digits(digits);
}

bool is_issn_text(std::string_view text) {
    if (text.starts_with("ISSN ")) {
        text.remove_prefix(5);
        if (text.size() != 9) return false;
    }
    if (text.size() == 9) {
        if (text[4] != '-') return false;
        // Without its hyphen the text has at most eight characters, so this recurses only once; a
        // second hyphen leaves too few and is refused.
        return is_issn_text(WithoutHyphens(text));
    }
    return text.size() == 8 && all_digits(text.substr(0, 7)) && (is_digit(text[7]) || text[7] == 'X' || text[7] == 'x');
}

char modulo11_check_character(std::string_view digits, std::span<const int> weights) {
    int sum = 0;
    // `digits` must hold at least weights.size() digits; anything after them is ignored.
    for (std::size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
    // "030640615" with weights 10 to 2 sums to 130; 130 % 11 is 9, so the check is 2. The outer %
    // 11 turns 11 into 0 where the sum divides evenly.
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

}  // namespace label
