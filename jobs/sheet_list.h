// A sheet list's rows as sheet mode reads them, a text export or a
// spreadsheet file alike: a spreadsheet file told by its first bytes, a text
// list's "Unicode" (UTF-16) and Windows-1252 bytes read as its text, blank
// rows and comments skipped, the first row a header where it names columns,
// then each row's ISBN and quantity fields with the places they come from
// (jobs/row_verdict.h). Sheet jobs read list files through this one reader
// (jobs/sheet_job.h's ListFileRows), the page's dropped files included.
//
// Threads: one run's; nothing shared.
#pragma once

#include <optional>
#include <string>

#include "jobs/row_verdict.h"
#include "jobs/workbook_list.h"
#include "host/file_system.h"
#include "text/list_fields.h"
#include "text/list_row.h"
#include "text/prefixed_source.h"
#include "text/text_list_rows.h"
#include "text/utf16_source.h"

namespace driver {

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
    // `workbook`: places are a workbook's rows and columns.
    SheetList(text::ListRowSource& rows, bool workbook) : rows_(rows), workbook_(workbook) {}

    // The next row that is neither skipped nor the header. None at the
    // end, and none at a header that names no ISBN column
    // (unknown_header() then tells).
    std::optional<SheetRow> next();
    // The row next() returns next, read now; none at the end.
    const SheetRow* peek();
    // The header's row once it is passed; none for a list without one.
    const std::optional<text::ListRow>& header() const { return header_; }
    // The place of a header naming no ISBN column; none where there was none.
    const std::optional<RowPlace>& unknown_header() const { return unknown_header_; }
    const text::ListColumns& columns() const { return columns_; }
    bool workbook() const { return workbook_; }
    RowPlace place(std::uint64_t line, std::size_t column) const;

private:
    std::optional<text::ListRow> next_row();
    std::optional<SheetRow> read_line();

    text::ListRowSource& rows_;
    bool workbook_;
    bool first_row_ = true;
    text::ListColumns columns_;  // a list without a header: the first field
    std::optional<text::ListRow> ahead_;  // the row after a header's, read to tell it
    std::optional<RowPlace> unknown_header_;
    std::optional<text::ListRow> header_;
    std::optional<std::optional<SheetRow>> peeked_;  // a row peek() read, or the end it met
};

}  // namespace driver
