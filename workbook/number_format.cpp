/*
 * Reads the format codes of spreadsheet cells and writes numbers as they ask, with the currency
 * sign, percent sign or other text the code holds. parse cuts a code at its semicolons and has
 * read_section turn each piece into a Section; one Parsed goes through them all, gathering the
 * separators a locale sets and whether literal text was seen. formatted_number takes such a
 * format, picks a section by the number's sign, and has shown put the text together around the
 * digits from fixed_digits. A code or value that cannot be read gives nullopt, not a partial
 * result.
 */
#include "workbook/number_format.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace workbook {
namespace {

using Section = NumberFormat::Section;

// A format as read, with whether it shows literal text.
struct Parsed {
    NumberFormat format;
    bool literal = false;  // text beyond blanks and a minus sign
};

bool is_placeholder(char c) { return c == '0' || c == '#' || c == '?'; }

// The bytes of the UTF-8 character at `at`.
std::size_t character_size(std::string_view code, std::size_t at) {
    // Starts at 1, so that a stray continuation byte still moves the caller on. "€" (E2 82 AC)
    // gives 3.
    std::size_t size = 1;
    while (at + size < code.size() && (static_cast<unsigned char>(code[at + size]) & 0xC0) == 0x80) ++size;
    return size;
}

// Locales whose numbers take a decimal point (their primary language in
// an LCID's low ten bits): English, Chinese, Japanese, Korean, Hebrew, Thai.
bool takes_decimal_point(unsigned long lcid) {
    // 0x409 leaves 0x09, which takes a point; 0xC0A leaves 0x0A, which does not.
    const unsigned long language = lcid & 0x3FF;
    return language == 0x09 || language == 0x04 || language == 0x11 || language == 0x12 || language == 0x0D ||
           language == 0x1E;
}

// A bracketed part's contents: a currency with its locale ("$€-C0A",
// "$-409"), a colour; false for anything else (conditions, elapsed time).
bool read_bracket(std::string_view inside, std::string& literal, Parsed& parsed) {
    if (inside.starts_with('$')) {
        inside.remove_prefix(1);
        const std::size_t dash = inside.find('-');
        // Without a dash, find gives npos and substr takes the whole rest. "$-409" has nothing
        // before its dash, so it adds no literal and just sets the separators.
        literal += inside.substr(0, dash);
        if (dash != std::string_view::npos) {
            const std::string_view hex = inside.substr(dash + 1);
            unsigned long lcid = 0;
            const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), lcid, 16);
            // The locale must be hexadecimal to its last character. An empty one ("$€-") fails
            // too, and a failed bracket refuses the whole format.
            if (error != std::errc() || end != hex.data() + hex.size()) return false;
            if (takes_decimal_point(lcid)) {
                // Set on the format, not on the section: a locale in one section changes the
                // separators of the others too.
                parsed.format.decimal = '.';
                parsed.format.thousands = ',';
            }
        }
        return true;
    }
    if (inside.empty()) return false;
    for (char c : inside)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    // A colour: a name, or "Color" and its number.
    return inside.front() != 'h' && inside.front() != 'H' && inside.front() != 'm' && inside.front() != 'M' &&
           inside.front() != 's' && inside.front() != 'S';
}

std::optional<Section> read_section(std::string_view code, Parsed& parsed) {
    Section section;
    bool digits_done = false;  // literal text came after the digits
    const auto add_literal = [&](std::string_view text) {
        // An empty text, as a colour gives, must not end the digits: "0[Red]0" is still one run of
        // two.
        if (text.empty()) return;
        if (section.digits) digits_done = true;
        (section.digits ? section.suffix : section.prefix) += text;
        for (char c : text)
            if (c != ' ' && c != '-') parsed.literal = true;
    };
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            add_literal(code.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= code.size()) return std::nullopt;
            // The escape covers a whole UTF-8 character; its first byte alone would leave broken
            // text.
            add_literal(code.substr(i + 1, character_size(code, i + 1)));
            i += 1 + character_size(code, i + 1);
        } else if (c == '_' || c == '*') {
            // A blank as wide as the next character, or that character to fill
            // the column: a blank, or nothing.
            if (i + 1 >= code.size()) return std::nullopt;
            if (c == '_') add_literal(" ");
            i += 1 + character_size(code, i + 1);
        } else if (c == '[') {
            const std::size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            std::string literal;
            if (!read_bracket(code.substr(i + 1, close - i - 1), literal, parsed)) return std::nullopt;
            add_literal(literal);
            i = close + 1;
        } else if (is_placeholder(c)) {
            // "# ##0" stops here: its blank ended the digits, and a Section holds text before and
            // after them, not between.
            if (digits_done) return std::nullopt;  // text between digits ("00-00")
            section.digits = true;
            // Decimal placeholders are kept one by one, because shown asks each whether its 0 may
            // be dropped. Before the point the number of "0" is enough: "#,##0" needs one digit,
            // "000" three.
            if (section.point) section.decimals += c;
            else if (c == '0') ++section.whole_zeros;
            ++i;
        } else if (c == '.') {
            if (section.point || digits_done) return std::nullopt;
            section.point = true;
            ++i;
        } else if (c == ',') {
            // Grouping between placeholders; a comma after them scales by a thousand.
            if (section.point || i + 1 >= code.size() || !is_placeholder(code[i + 1])) return std::nullopt;
            section.grouping = true;
            ++i;
        } else if (c == '%') {
            section.percent = true;
            // The sign counts as literal text, so "0%" is a format literal_number_format gives
            // back.
            add_literal("%");
            ++i;
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' || c == '/') {
            return std::nullopt;  // dates and times, exponents, General, text, fractions
        } else {
            add_literal(code.substr(i, character_size(code, i)));  // "$", "-", "(", " ", "€" ...
            i += character_size(code, i);
        }
    }
    return section;
}

std::optional<Parsed> parse(std::string_view code) {
    Parsed parsed;
    // The sections, split at semicolons outside quotes, escapes and brackets;
    // the fourth (text) is never a number's.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"' && !bracket) quoted = !quoted;
        else if (quoted) continue;
        else if (c == '\\') ++i;
        else if (c == '[') bracket = true;
        else if (c == ']') bracket = false;
        else if (c == ';' && !bracket) {
            pieces.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no semicolon after it. An empty code still gives one, empty, section.
    pieces.push_back(code.substr(start));
    // Cut before the pieces are read: the "@" of a text section would make read_section refuse the
    // whole code, as at the end of built-in format 44.
    if (pieces.size() > 3) pieces.resize(3);
    for (std::string_view piece : pieces) {
        std::optional<Section> section = read_section(piece, parsed);
        if (!section) return std::nullopt;
        parsed.format.sections.push_back(std::move(*section));
    }
    return parsed;
}

// The digits of a non-negative value in fixed notation, rounded half up
// at `decimals` places as it is written at its shortest: "1234" and "50".
bool fixed_digits(double value, std::size_t decimals, std::string& whole, std::string& fraction) {
    // Room for any finite double in fixed notation, which at its shortest takes fewer than 350
    // characters.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return false;
    const std::string_view shortest(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t point = shortest.find('.');
    whole = std::string(shortest.substr(0, point));
    fraction = point == std::string_view::npos ? "" : std::string(shortest.substr(point + 1));
    // Read before the resize below, which cuts off the deciding digit or pads a short fraction
    // with noughts.
    const bool up = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    if (up) {
        // Rounded as one string, so that a carry crosses the point. 99.995 at two places: "9999"
        // becomes "0000", a "1" goes in front, and "10000" splits into "100" and "00".
        std::string all = whole + fraction;
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        if (i == 0) all.insert(all.begin(), '1');
        else ++all[i - 1];
        whole = all.substr(0, all.size() - decimals);
        fraction = all.substr(all.size() - decimals);
    }
    return true;
}

std::string shown(double value, const Section& section, const NumberFormat& format) {
    std::string text = section.prefix;
    // Without placeholders all the text is in the prefix: the zero section of format 42 shows a
    // dash and the euro sign, with no digit.
    if (!section.digits) return text + section.suffix;
    std::string whole, fraction;
    if (!fixed_digits(value, section.decimals.size(), whole, fraction)) return {};
    // The noughts in front go first and come back only as the format asks: 0 is "" under "#", and
    // 7 is "007" under "000".
    const std::size_t first = whole.find_first_not_of('0');
    whole = first == std::string::npos ? "" : whole.substr(first);
    if (whole.size() < section.whole_zeros) whole.insert(0, section.whole_zeros - whole.size(), '0');
    // After the padding, so that added noughts are grouped too. Working from the right keeps the
    // places still to come valid: 1234567 is split before "567", then before "234".
    if (section.grouping)
        for (std::size_t at = whole.size(); at > 3; at -= 3) whole.insert(at - 3, 1, format.thousands);
    // Optional decimals: a "#" left out, a "?" a blank, where the digit is a trailing 0.
    for (std::size_t i = fraction.size(); i > 0 && fraction[i - 1] == '0' && section.decimals[i - 1] != '0'; --i)
        fraction[i - 1] = section.decimals[i - 1] == '?' ? ' ' : '\0';
    // The loop above marked the digits left out with NUL; the text ends at the first. 1.5 under
    // "0.0#" has the fraction "50", of which "5" stays.
    fraction.erase(fraction.find('\0') == std::string::npos ? fraction.size() : fraction.find('\0'));
    text += whole;
    if (section.point) text += format.decimal;
    return text + fraction + section.suffix;
}

}  // namespace

// A code that reads well but holds no literal text, such as "#,##0.00", gives nullopt just as an
// unreadable one does.
std::optional<NumberFormat> literal_number_format(std::string_view code) {
    const std::optional<Parsed> parsed = parse(code);
    if (!parsed || !parsed->literal) return std::nullopt;
    return parsed->format;
}

// An id without a code here gives "", which literal_number_format answers with nullopt. In these
// literals a hex escape runs on through any hex digit after it, so what follows \xAC must not be
// one.
std::string_view built_in_format_code(std::size_t id) {
    switch (id) {
    case 5: return "#,##0\\ \"\xE2\x82\xAC\";\\-#,##0\\ \"\xE2\x82\xAC\"";
    case 6: return "#,##0\\ \"\xE2\x82\xAC\";[Red]\\-#,##0\\ \"\xE2\x82\xAC\"";
    case 7: return "#,##0.00\\ \"\xE2\x82\xAC\";\\-#,##0.00\\ \"\xE2\x82\xAC\"";
    case 8: return "#,##0.00\\ \"\xE2\x82\xAC\";[Red]\\-#,##0.00\\ \"\xE2\x82\xAC\"";
    case 9: return "0%";
    case 10: return "0.00%";
    case 42: return "_-* #,##0\\ \"\xE2\x82\xAC\"_-;\\-* #,##0\\ \"\xE2\x82\xAC\"_-;_-* \"-\"\\ \"\xE2\x82\xAC\"_-;_-@_-";
    case 44:
        return "_-* #,##0.00\\ \"\xE2\x82\xAC\"_-;\\-* #,##0.00\\ \"\xE2\x82\xAC\"_-;_-* \"-\"??\\ \"\xE2\x82\xAC\"_-;_-@_-";
    default: return "";
    }
}

std::optional<std::string> formatted_number(std::string_view value, const NumberFormat& format) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars also reads "inf" and "nan", hence the check for a finite number; text left over
    // after the number refuses the value.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number)) return std::nullopt;
    const std::vector<Section>& sections = format.sections;
    if (sections.empty()) return std::nullopt;
    std::size_t which = 0;
    bool minus = false;
    // A negative section brings its own sign, so none is added: format 5 has "\-" in its second.
    // With a single section the minus goes before the whole text, prefix included.
    if (number < 0 && sections.size() >= 2) which = 1;
    else if (number == 0 && sections.size() >= 3) which = 2;
    else minus = number < 0;
    double magnitude = std::fabs(number);
    // Before the rounding in shown: 0.125 becomes 12.5, which is "13%" under "0%".
    if (sections[which].percent) magnitude *= 100;
    std::string text = shown(magnitude, sections[which], format);
    // Empty when fixed_digits failed, or when the section shows nothing for this number, as the
    // second one of "0;;" does.
    if (text.empty()) return std::nullopt;
    return minus ? "-" + text : text;
}

}  // namespace workbook
