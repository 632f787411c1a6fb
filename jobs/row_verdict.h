// A sheet's row and the verdict on it, as both front doors see them: the
// row with its source place (a list file's line, a workbook's row and
// column, the page's row index), and the verdict as a kind with the data
// each front door needs to put it in its own words (the console's are in
// cli/sheet_mode.cpp, the page's in page/). No words here.
//
// A row's verdict is a plain function of the request's settings and the
// row (judge_row): the page judges a scanned row at once, without a sheet
// run, and a sheet run judges every row by the same function. Plain values
// and plain functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/sheet_template.h"
#include "number/ean13_number.h"
#include "render/label_lines.h"
#include "text/list_fields.h"
#include "text/list_row.h"

namespace driver {

// Where a row, or one of its fields, came from.
struct RowPlace {
    enum class Source { kListLine, kWorkbookCell, kPageRow };
    Source source = Source::kListLine;
    // kListLine: the list file's line, from 1; kWorkbookCell: the sheet's
    // row, from 1; kPageRow: the page's row index, from 0.
    std::uint64_t line = 0;
    std::size_t column = 0;  // the field's, from 0 (kPageRow: 0 for the text, 1 for the quantity)
};

// One row as a sheet job takes it.
struct SheetRow {
    text::ListRow row;         // every field (the --with texts come from them) and its readers' faults
    text::ListFields fields;   // its ISBN and quantity texts
    RowPlace isbn_place, quantity_place;
    // A text list's row of two fields read as one column: "9,78848E+12"
    // split at its decimal comma, judged joined again.
    bool one_column_split = false;
};

// Whether a text is an ISBN text as a sheet list takes it (13 characters
// counted in bytes).
bool is_sheet_isbn_text(std::string_view text);

// A page's row: its text (as scanned or typed; blanks around it dropped
// as a list's cell drops them) and its quantity's text ("" for 1), at
// index `index`.
SheetRow page_row(std::uint64_t index, std::string text, std::string quantity);

enum class RowVerdictKind {
    kTaken,            // labels made (none for quantity 0)
    kTakenNotValid,    // taken with allow_invalid, with a warning: not a valid number
    kDamagedCell,      // a workbook's number cell in scientific notation whose digits may be lost (`text`: its digits)
    kScientificNotation,  // a text shown as "9,79E+12" (`text`: as written)
    kLostLeadingZero,  // digits valid once a 0 is put first (`detail`: the digits with it; `number`: what they make)
    kBadAddOn,         // digits after a number that are neither two nor five (`detail`: those digits)
    kNotAnIsbn,        // no ISBN text (`text`)
    kNotValid,         // a wrong check character, without allow_invalid (`number`: its would-be check character)
    kBadQuantity,      // no quantity from 0 to text::kMostQuantity (`text`: the quantity's; `place`: its field)
    kNoRoomForAddOn,   // the template's cells are too narrow for its add-on
    kTooManyLabels,    // past the most a sheet holds: the run ends, no sheet (from a run only)
    kUnknownHeader,    // a header naming no ISBN column: the run ends, no sheet (from a run only)
};

// Whether a verdict's row makes its labels.
inline bool is_taken(RowVerdictKind kind) { return kind == RowVerdictKind::kTaken || kind == RowVerdictKind::kTakenNotValid; }

struct RowVerdict {
    RowVerdictKind kind = RowVerdictKind::kTaken;
    RowPlace place;      // the field it is about: the ISBN's, or the quantity's for kBadQuantity
    std::string text;    // that field's text as read
    std::string detail;  // see the kinds
    // The number the text makes, where it makes one (taken, not valid, no
    // room, too many, lost zero): its kind, caption, check character.
    std::optional<label::Ean13Number> number;
    // Not a valid number but taken on (allow_invalid): a warning, told
    // before the verdict's own where that is no kTakenNotValid.
    bool warned = false;
    int labels = 0;  // cells it fills: quantity × copies (taken, and kTooManyLabels)
};

// What judge_row needs of a sheet request, worked out once (row_rules):
// the template's room for add-ons with the text lines asked for.
struct RowRules {
    bool allow_invalid = false;
    int copies = 1;
    bool two_digit_add_ons = true, five_digit_add_ons = true;
};
RowRules row_rules(const label::SheetTemplate& sheet, std::span<const label::LineKind> lines, bool allow_invalid,
                   int copies);

// The verdict on one row; never kTooManyLabels nor kUnknownHeader, which a
// run alone can tell.
RowVerdict judge_row(const RowRules& rules, const SheetRow& row);

}  // namespace driver
