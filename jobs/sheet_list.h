// A sheet list's rows as sheet mode reads them, a text export or a
// spreadsheet file alike: a spreadsheet file told by its first bytes, a text
// list's "Unicode" (UTF-16) and Windows-1252 bytes read as its text, blank
// rows and comments skipped, the first row a header where it names columns
// (its console line shown), then each row's ISBN and quantity fields with
// the places that name them. Sheet mode and the page server read lists
// through this one reader.
//
// Threads: one run's; nothing shared.
#pragma once

#include <optional>
#include <string>

#include "jobs/workbook_list.h"
#include "host/console.h"
#include "host/file_system.h"
#include "text/list_fields.h"
#include "text/list_row.h"
#include "text/prefixed_source.h"
#include "text/text_list_rows.h"
#include "text/utf16_source.h"

namespace driver {

// Whether a text is an ISBN text as a sheet list takes it (13 characters
// counted in bytes).
bool is_sheet_isbn_text(std::string_view text);

// A list file's rows: a workbook's (its sheet `worksheet`, or the first
// for "") or a text export's. A workbook that cannot be read throws
// workbook::WorkbookProblem, here or while its rows are read.
class SheetListFile {
public:
    SheetListFile(host::InputFile& file, const std::string& worksheet);
    SheetListFile(const SheetListFile&) = delete;
    SheetListFile& operator=(const SheetListFile&) = delete;

    bool is_workbook() const { return workbook_rows_.has_value(); }
    text::ListRowSource& rows();

private:
    std::string head_;
    bool ended_ = false;
    std::optional<WorkbookListRows> workbook_rows_;
    std::optional<text::PrefixedSource> bytes_;
    std::optional<text::Utf16Source> decoded_;
    std::optional<text::TextListRows> text_rows_;
};

// A list's rows past its header, with the columns the header named.
class SheetList {
public:
    // `workbook`: places are named by row and column ("fila 3, columna B").
    SheetList(text::ListRowSource& rows, bool workbook) : rows_(rows), workbook_(workbook) {}

    struct Line {
        text::ListRow row;
        text::ListFields fields;
        std::string isbn_place, quantity_place;  // "línea 4" or "fila 4, columna B"
    };
    // The next row that is neither skipped nor the header; at a header,
    // its console line goes to `console`. None at the end, and none at a
    // header that names no ISBN column (unknown_header() then tells).
    std::optional<Line> next(host::Console& console);
    // The line next() returns next, read now (a header's console line
    // shown); none at the end.
    const Line* peek(host::Console& console);
    // The header's row once it is passed; none for a list without one.
    const std::optional<text::ListRow>& header() const { return header_; }
    // The place of a header naming no ISBN column; none where there was none.
    const std::optional<std::string>& unknown_header() const { return unknown_header_; }
    const text::ListColumns& columns() const { return columns_; }
    bool workbook() const { return workbook_; }
    // "línea N" or "fila N, columna X" for a row and a column.
    std::string place(std::uint64_t line, std::size_t column) const;

private:
    std::optional<text::ListRow> next_row();
    std::optional<Line> read_line(host::Console& console);

    text::ListRowSource& rows_;
    bool workbook_;
    bool first_row_ = true;
    text::ListColumns columns_;  // a list without a header: the first field
    std::optional<text::ListRow> ahead_;  // the row after a header's, read to tell it
    std::optional<std::string> unknown_header_;
    std::optional<text::ListRow> header_;
    std::optional<std::optional<Line>> peeked_;  // a line peek() read, or the end it met
};

// A header naming no ISBN column: the names that are taken.
std::string unknown_header_report();

}  // namespace driver
