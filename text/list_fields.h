// The lines of a sheet list, as people write lists today and as
// spreadsheets export them. Blank lines and "#" comments are skipped.
// Fields are separated by ";", "," or TAB and may be double-quoted (RFC
// 4180: separators inside, "" for a quote); blanks around a field (spaces,
// TABs, no-break spaces) are dropped. The first line that is not skipped may
// be a header naming the ISBN and quantity columns; without one, the ISBN is
// the first field and there is no quantity.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/list_reader.h"

namespace text {

// Bytes kept of a sheet list's line (read with
// ListReader::Blanks::kSkippedFirst): room for a spreadsheet's columns.
inline constexpr std::size_t kSheetLineKeptBytes = 4096;

// Where a list's fields are: the separator (kAnySeparator: a line's first
// ";", "," or TAB ends its first field, as a list without a header is read)
// and the columns, counted from 0.
inline constexpr char kAnySeparator = '\0';
struct ListColumns {
    char separator = kAnySeparator;
    std::size_t isbn = 0;
    std::optional<std::size_t> quantity;
    std::string isbn_name, quantity_name;  // as the header has them ("" for none)
    std::vector<std::string> names;        // every column's, as the header has them (none without one)
};

// The fields of a line's text; with kAnySeparator, the first field and the
// rest as one.
std::vector<std::string> split_fields(std::string_view line, char separator);

// A field without the blanks around it: spaces, TABs and no-break spaces.
std::string_view trimmed_field(std::string_view text);
// A name as the header rule compares it: without blanks around it, in
// lower case, the accented vowels of Spanish and their like as plain ones.
std::string folded_name(std::string_view name);
// A line's separator: the first of ";", TAB and "," outside quotes, or
// kAnySeparator for a line of one field.
char separator_of(std::string_view line);

// Whether a line is a blank one or a comment.
bool is_skipped_line(const ListReader::Line& line);

// The columns a first line names when it is a header: none of its fields is
// an ISBN text (`is_isbn_text`) and either one names a column or none holds
// a digit, so a mistyped first ISBN is never taken for one. Names are
// compared without case, accents or blanks: the ISBN column is the first
// named isbn, isbn13, isbn-13, ean, ean13, código or codigo (else the first
// column); the quantity column the first named cantidad, copias,
// ejemplares, unidades, uds, quantity, qty or copies (else none).
std::optional<ListColumns> header_columns(std::string_view line, bool (*is_isbn_text)(std::string_view));

// The fields of a line that `columns` needs: its ISBN text and its quantity
// text; `whole` is false when the line ran past what was kept of it before
// those fields ended.
struct ListFields {
    std::string isbn;
    std::string quantity;
    bool whole = true;
};
ListFields list_fields(const ListReader::Line& line, const ListColumns& columns);

// A quantity: a whole number of at most kQuantityDigits digits (0 to
// kMostQuantity), blank for 1; nothing for anything else.
inline constexpr std::size_t kQuantityDigits = 3;
inline constexpr int kMostQuantity = [] {
    int most = 0;
    for (std::size_t i = 0; i < kQuantityDigits; ++i) most = most * 10 + 9;
    return most;
}();
std::optional<int> parse_quantity(std::string_view text);

}  // namespace text
