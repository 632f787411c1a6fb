// The text lines a sheet's labels carry (--with): the columns of the list
// they come from, chosen by the header's names (compared as the ISBN and
// quantity columns are) or by number from 1, and each line's texts, a
// price's shown as a price sticker shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/label_lines.h"
#include "text/list_row.h"

namespace driver {

// The columns chosen, in the order asked for.
struct TextColumns {
    std::vector<std::size_t> indexes;      // from 0
    std::vector<std::string> names;        // as the header has them, or the number asked for
    std::vector<label::LineKind> kinds;    // a price column's name makes a price line
    bool workbook = false;                 // a spreadsheet file's columns, which it names by letter
};

// The kinds the names asked for make before the list is read: a price's
// name a price line, a number a text line.
std::vector<label::LineKind> asked_kinds(const std::vector<std::string>& wanted);

// The columns `wanted` names in a list whose header row is `header`
// (nullptr for a list without one, whose first row is `first`); or, in
// `problem`, why not: a number past the columns, a name in a list without
// a header, a name that is no column (each front door words it).
struct ColumnProblem {
    enum class Kind { kNone, kPastColumns, kNameWithoutHeader, kNoSuchColumn };
    Kind kind = Kind::kNone;
    std::string name;                  // as asked
    std::size_t count = 0;             // the list's columns
    std::vector<std::string> columns;  // kNoSuchColumn: the header's names
};
struct ColumnChoice {
    TextColumns columns;
    ColumnProblem problem;
};
ColumnChoice choose_text_columns(const std::vector<std::string>& wanted, const text::ListRow* header,
                                 const text::ListRow& first);

// A list row's texts for its label, and what its warnings are about: a
// price that is no number (shown as written) and the characters the
// labels' fonts do not have (shown as "?"), each with its column (from 0).
struct LineTexts {
    std::vector<label::LabelLine> lines;
    std::string not_a_price;  // the first such price's text, or ""
    bool bad_price = false;
    std::size_t not_a_price_column = 0;
    std::string unprintable;  // the first text with such characters, or ""
    std::size_t unprintable_column = 0;
};
// Made into `texts`, whose strings keep their room: a list's rows one
// after another.
void set_line_texts(LineTexts& texts, const text::ListRow& row, const TextColumns& columns);

}  // namespace driver
