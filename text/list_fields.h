// The rules of a sheet list's rows (text/list_row.h), whatever read them:
// which rows are skipped, which row is a header and what its columns are,
// the fields a row gives and what a quantity is. No I/O: the rows come
// from a ListRowSource.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/list_row.h"

namespace text {

// Where a list's fields are, columns counted from 0. Without a header the
// ISBN is the first field and there is no quantity.
struct ListColumns {
    std::size_t isbn = 0;
    std::optional<std::size_t> quantity;
    std::string isbn_name, quantity_name;  // as the header has them ("" for none)
    // False for a header that names no ISBN column, when the row after it
    // holds no ISBN text either: the first column is then only a guess.
    bool isbn_known = true;
};

// Whether a row is a blank one (every field empty) or a comment (its first
// field starts with "#").
bool is_skipped_row(const ListRow& row);

// A header's name as it is compared: without case, accents, blanks and
// punctuation ("Uds." is "uds", "Nº ISBN" is "noisbn", "EAN-13" "ean13").
std::string folded_name(std::string_view name);

// The names taken for the ISBN and the quantity column, as the help and
// the messages show them; a header's name is taken when it folds to one.
inline constexpr std::string_view kIsbnNames[] = {
    "ISBN", "ISBN-13", "ISBN-10", "Nº ISBN", "EAN", "EAN-13", "Código", "Código ISBN", "Código de barras", "Cód. barras",
    "Barcode"};
inline constexpr std::string_view kQuantityNames[] = {
    "Cantidad", "Cant.", "Copias", "Ejemplares", "Unidades", "Uds.", "Ud.", "Unid.", "Quantity", "Qty", "Copies", "Units"};
// The names a book's title column goes by, compared as the others are
// (the page shows each row's title beside its number); they choose no
// column of the sheet's and tell no header.
inline constexpr std::string_view kTitleNames[] = {"Título", "Title", "Títol", "Titre", "Titel"};
bool is_title_name(std::string_view name);

// The columns of the first row that is not skipped, when it is a header,
// told by its names and by the row after it (`next`, nullptr at the end):
// none of its fields is an ISBN text (`is_isbn_text`: one of the number
// forms, not any text of the right length) and one of them names a
// column, or none holds a digit, or the next row holds an ISBN text in a
// column where this one holds no digit. So a mistyped first ISBN is never
// taken for one. The ISBN column is the first named one, else the first
// where the next row holds an ISBN text, else the first column (not
// `isbn_known`); the quantity column the first named one, else none.
std::optional<ListColumns> header_columns(const ListRow& first, const ListRow* next,
                                          bool (*is_isbn_text)(std::string_view));

// The fields of a row that `columns` needs: its ISBN text and its quantity
// text ("" for a cell the row lacks); `whole` is false when the row was cut
// before those fields ended.
struct ListFields {
    std::string isbn;
    std::string quantity;
    bool whole = true;
};
ListFields list_fields(const ListRow& row, const ListColumns& columns);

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
