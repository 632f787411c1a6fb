/*
 * Decides which rows of a sheet list count, whether the first of them is a header, and which texts
 * a row gives. header_columns expects the first row that is_skipped_row lets through, and the
 * columns it returns, or default ones when it returns nothing, tell list_fields where to look. The
 * quantity text found there is in the form parse_quantity takes, blank included. Column names are
 * compared with both sides folded, and no state is kept between calls.
 */
#include "text/list_fields.h"

#include <algorithm>

namespace text {
namespace {

bool has_digit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `folded` must already have come from folded_name; the listed names are folded here, so the lists
// can keep their accents and punctuation.
template <std::size_t N>
bool names_one_of(const std::string& folded, const std::string_view (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view name) { return folded_name(name) == folded; });
}

}  // namespace

bool is_skipped_row(const ListRow& row) {
    if (!row.fields.empty() && row.fields.front().starts_with("#")) return true;
    // A cut row whose kept fields are all empty is not blank, since the lost part may hold text;
    // an uncut row without fields is.
    return !row.cut && std::all_of(row.fields.begin(), row.fields.end(), [](const std::string& f) { return f.empty(); });
}

bool is_title_name(std::string_view name) { return names_one_of(folded_name(name), kTitleNames); }

std::string folded_name(std::string_view name) {
    std::string out;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto c = static_cast<unsigned char>(name[at]);
        const auto next = at + 1 < name.size() ? static_cast<unsigned char>(name[at + 1]) : 0;
        if (c == 0xC3 && next >= 0x80 && next <= 0xBF) {
            // U+00C0..U+00FF: the Latin-1 letters, folded where they are vowels.
            static constexpr std::string_view kPlain = "aaaaaaeceeeeiiiidnooooo/ouuuuyts";
            // Capitals and small letters lie 32 apart and share an entry: "ó" (C3 B3) gives 51 %
            // 32 = 19, an "o", as "Ó" (C3 93) does. The "/" entry stands for × and ÷, dropped like
            // punctuation.
            const char plain = kPlain[(next - 0x80) % 32];
            if (plain != '/') out += plain;
            ++at;
        } else if (c == 0xC2 && (next == 0xAA || next == 0xBA)) {
            out += next == 0xAA ? 'a' : 'o';  // the ordinal indicators of "Nº", "1ª"
            ++at;
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<ListColumns> header_columns(const ListRow& first, const ListRow* next,
                                          bool (*is_isbn_text)(std::string_view)) {
    const std::vector<std::string>& fields = first.fields;
    if (std::any_of(fields.begin(), fields.end(), is_isbn_text)) return std::nullopt;
    ListColumns columns;
    std::optional<std::size_t> isbn;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string name = folded_name(fields[i]);
        if (!isbn && names_one_of(name, kIsbnNames)) {
            isbn = i;
            columns.isbn_name = fields[i];
        } else if (!columns.quantity && names_one_of(name, kQuantityNames)) {
            columns.quantity = i;
            columns.quantity_name = fields[i];
        }
    }
    std::optional<std::size_t> shown;  // where the next row holds an ISBN text
    if (next) {
        for (std::size_t i = 0; i < next->fields.size() && !shown; ++i)
            if (is_isbn_text(next->fields[i])) shown = i;
    }
    const bool named = isbn || columns.quantity;
    const bool any_digit = std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return has_digit(f); });
    // A column past this row's end counts as one without digits. A mistyped ISBN above a good one
    // has digits in that column, so the row stays data.
    const bool shown_under_words = shown && (*shown >= fields.size() || !has_digit(fields[*shown]));
    // A name outweighs digits, as "EAN-13" holds some itself.
    if (!named && any_digit && !shown_under_words) return std::nullopt;
    columns.isbn = isbn ? *isbn : shown.value_or(0);
    columns.isbn_known = isbn || shown;
    return columns;
}

ListFields list_fields(const ListRow& row, const ListColumns& columns) {
    ListFields fields;
    // With the ISBN in column 0 and the quantity in column 2, a cut row needs four fields to be
    // whole: of three, the last may be broken off.
    const std::size_t needed = std::max(columns.isbn, columns.quantity.value_or(0));
    // A field the kept bytes hold whole: one before the last, or any of a
    // row that was not cut.
    fields.whole = !row.cut || needed + 1 < row.fields.size();
    if (columns.isbn < row.fields.size()) fields.isbn = row.fields[columns.isbn];
    if (columns.quantity && *columns.quantity < row.fields.size()) fields.quantity = row.fields[*columns.quantity];
    return fields;
}

std::optional<int> parse_quantity(std::string_view text) {
    if (text.empty()) return 1;
    // The length limit also keeps the sum below from overflowing; "007" gives 7, while "1000",
    // "-1" and " 2" give nothing.
    if (text.size() > kQuantityDigits || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace text
