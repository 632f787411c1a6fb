#include "number/ean13_number.h"

#include <algorithm>
#include <array>
#include <string>

#include "text/characters.h"

namespace label {
namespace {

// Each byte as a file stem keeps it: "/", "\\", ":" and control bytes
// would change where the file goes, and become "_".
constexpr std::array<char, 256> kStemBytes = [] {
    std::array<char, 256> bytes{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        bytes[static_cast<std::size_t>(byte)] =
            c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F ? '_' : c;
    }
    return bytes;
}();

constexpr char capital_x(char c) { return c == 'x' ? 'X' : c; }

// The text of the number itself: without its kind's lead (and a hyphen
// right after it).
std::string_view number_part(const NumberKind& kind, std::string_view text) {
    if (kind.lead.empty() || !text.starts_with(kind.lead)) return text;
    text.remove_prefix(kind.lead.size());
    if (text.starts_with("-")) text.remove_prefix(1);
    return text;
}

// `text` without its hyphens, an "x" as "X" where `capital`, at `out`
// (room for all of `text`); returns the end.
char* put_without_hyphens(char* out, std::string_view text, bool capital) {
    for (char c : text)
        if (c != '-') *out++ = capital ? capital_x(c) : c;
    return out;
}

// `text` as `out`'s bytes. A list's numbers are alike: a text of the
// length before is only copied over (moved: it may be a part of `out`),
// without the checks of an assign.
inline void assign_over(std::string& out, std::string_view text) {
    if (text.size() == out.size()) std::char_traits<char>::move(out.data(), text.data(), text.size());
    else out.assign(text);
}

// The number's texts are short: put together on the stack, then assigned.
constexpr std::size_t kShortText = 32;

void assign_without_hyphens(std::string& out, std::string_view text, bool capital) {
    if (text.size() <= kShortText) {
        char kept[kShortText];
        assign_over(out, {kept, put_without_hyphens(kept, text, capital)});
        return;
    }
    out.resize(text.size());
    out.resize(static_cast<std::size_t>(put_without_hyphens(out.data(), text, capital) - out.data()));
}

// The stem from the last eight characters of `digits`.
void set_file_stem(std::string& file_stem, std::string_view digits, bool ascii) {
    const std::size_t length = ascii ? digits.size() : text::character_count(digits);
    const std::size_t at = length <= 8 ? 0 : ascii ? length - 8 : text::after_characters(digits, length - 8);
    const std::string_view stem = digits.substr(at);
    char bytes[8 * 4];  // eight characters of at most four bytes
    char* end = bytes;
    for (const char c : stem) *end++ = kStemBytes[static_cast<unsigned char>(c)];
    assign_over(file_stem, {bytes, end});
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
    n.digits = {};  // too few characters leave 0s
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
    assign_over(n.left_group, {groups, 6});
    assign_over(n.right_group, {groups + 6, 6});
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
        if (form.lead.empty()) assign_over(n.caption_text, number);
        else n.caption_text.assign(form.lead).append(number);
        if (form.range_hyphens != nullptr && number.find('-') == std::string_view::npos)
            if (char hyphenated[kMostHyphenatedBytes]; const char* end = form.range_hyphens(hyphenated, digits))
                assign_over(n.caption_text, {hyphenated, end});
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
    // Every field is set anew, the strings assigned over in the room they
    // have (a number made new for each text would give it up and take it
    // again): a field added to Ean13Number is set here too, and the test of
    // a number filled again compares it.
    assign_over(n.isbn_text, isbn_text);
    const NumberKind& kind = number_kind(isbn_text);
    n.kind = &kind;
    const NumberRead read = read_number(n.digit_string, kind, isbn_text);
    set_file_stem(n.file_stem, n.digit_string, read.ascii);
    n.ean_digits.assign(kind.prefix).append(n.digit_string);
    set_digits(n, kind, read.ascii);
    n.valid = false;
    n.expected_check = '\0';
    set_check(n, kind);
    set_caption(n, kind, read.number);
    n.add_on.clear();
}

namespace {

// A text of digits, hyphens and "X" alone, of at most 13 bytes, reads the
// same as every kind reads it: its characters without the hyphens, none
// changed (no kind's lead is there, nothing past the catch-all's 13, no
// "x" to make "X"), its stem their last eight as they are. Nearly every
// list line is such a text: no kind need be found for it. Puts those
// characters at `kept` and returns their end, or nullptr for any other text.
char* put_read_as_it_is(char* kept, std::string_view text) {
    if (text.size() > 13) return nullptr;
    for (const char c : text) {
        if ((c >= '0' && c <= '9') || c == 'X') *kept++ = c;
        else if (c != '-') return nullptr;
    }
    return kept;
}

}  // namespace

std::string file_stem_of(std::string_view isbn_text) {
    char kept[13];
    if (const char* end = put_read_as_it_is(kept, isbn_text)) {
        const std::size_t size = static_cast<std::size_t>(end - kept);
        return std::string(size <= 8 ? kept : end - 8, end);
    }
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
