#include "text/list_fields.h"

#include <algorithm>
#include <array>

namespace text {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmed_field(std::string_view text) {
    for (;;) {
        if (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
        else if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
        else break;
    }
    for (;;) {
        if (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
        else if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
        else break;
    }
    return text;
}

namespace {

std::string_view trimmed(std::string_view text) { return trimmed_field(text); }

bool is_separator(char c, char separator) {
    return separator == kAnySeparator ? (c == ';' || c == ',' || c == '\t') : c == separator;
}

}  // namespace

std::string folded_name(std::string_view name) {
    name = trimmed(name);
    std::string out;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c == 0xC3 && at + 1 < name.size()) {
            // U+00C0..U+00FF: the Latin-1 letters, folded where they are vowels.
            static constexpr std::string_view kPlain = "aaaaaaeceeeeiiiidnooooo/ouuuuyts";
            const auto next = static_cast<unsigned char>(name[at + 1]);
            if (next >= 0x80 && next <= 0xBF) {
                out += kPlain[(next - 0x80) % 32];
                ++at;
                continue;
            }
        }
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

namespace {

std::string folded(std::string_view name) { return folded_name(name); }

constexpr std::array<std::string_view, 6> kIsbnNames = {"isbn", "isbn13", "isbn-13", "ean", "ean13", "codigo"};  // código, folded
constexpr std::array<std::string_view, 8> kQuantityNames = {"cantidad", "copias", "ejemplares", "unidades",
                                                            "uds",      "quantity", "qty",      "copies"};

template <std::size_t N>
bool names_one_of(const std::string& name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

char separator_of(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && is_separator(c, kAnySeparator)) return c;
    }
    return kAnySeparator;
}

std::vector<std::string> split_fields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        // One field: blanks, then a quoted part or plain text, to the separator.
        std::string field;
        while (at < line.size() && (is_blank(line[at]) || line.compare(at, 2, kNoBreakSpace) == 0))
            at += is_blank(line[at]) ? 1 : 2;
        if (at < line.size() && line[at] == '"') {
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    field += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        }
        const std::size_t start = at;
        while (at < line.size() && !is_separator(line[at], separator)) ++at;
        field += line.substr(start, at - start);
        fields.emplace_back(trimmed(field));
        if (at == line.size()) return fields;
        ++at;  // the separator
        if (separator == kAnySeparator) {
            fields.emplace_back(line.substr(at));
            return fields;
        }
    }
}

bool is_skipped_line(const ListReader::Line& line) {
    const std::string_view text = trimmed(line.text);
    return (text.empty() && line.only_blanks_dropped) || text.starts_with("#");
}

std::optional<ListColumns> header_columns(std::string_view line, bool (*is_isbn_text)(std::string_view)) {
    ListColumns columns;
    columns.separator = separator_of(line);
    const std::vector<std::string> fields = split_fields(line, columns.separator == kAnySeparator ? ';' : columns.separator);
    bool named = false, digits = false;
    std::optional<std::size_t> isbn;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (is_isbn_text(fields[i])) return std::nullopt;
        digits |= std::any_of(fields[i].begin(), fields[i].end(), [](char c) { return c >= '0' && c <= '9'; });
        columns.names.push_back(fields[i]);
        const std::string name = folded(fields[i]);
        if (!isbn && names_one_of(name, kIsbnNames)) {
            isbn = i;
            columns.isbn_name = fields[i];
            named = true;
        } else if (!columns.quantity && names_one_of(name, kQuantityNames)) {
            columns.quantity = i;
            columns.quantity_name = fields[i];
            named = true;
        }
    }
    if (!named && digits) return std::nullopt;
    columns.isbn = isbn.value_or(0);
    return columns;
}

ListFields list_fields(const ListReader::Line& line, const ListColumns& columns) {
    ListFields fields;
    const std::vector<std::string> all = split_fields(line.text, columns.separator);
    const std::size_t needed = std::max(columns.isbn, columns.quantity.value_or(0));
    // A field the kept bytes hold whole: one before the last, or the last of
    // a line that was kept to its end (or had only blanks after).
    fields.whole = needed + 1 < all.size() || line.only_blanks_dropped;
    if (columns.separator == kAnySeparator) fields.whole = all.size() > 1 || line.only_blanks_dropped;
    if (columns.isbn < all.size()) fields.isbn = all[columns.isbn];
    if (columns.quantity && *columns.quantity < all.size()) fields.quantity = all[*columns.quantity];
    return fields;
}

std::optional<int> parse_quantity(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 1;
    if (text.size() > kQuantityDigits || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace text
