// A spreadsheet file (.ods, .xlsx) as a sheet's list: its rows as sheet
// entries, by the header and quantity rules of text lists (the first row
// that is no comment may be a header; without one the ISBN is column A and
// there is no quantity). A number cell is read as its value's digits; one
// written or shown in scientific notation, or one that lost an ISBN's
// leading zero (306406152 for 0306406152), is a fault of its entry, never
// mended silently.
// Threads: one list, one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/sheet_entry.h"
#include "host/file_system.h"
#include "text/list_fields.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_rows.h"

namespace driver {

class WorkbookList {
public:
    // `head`: the bytes already read from the file's start; the rest is
    // read here, up to workbook::kMostFileBytes (more: kTooLarge), and the
    // sheet's first rows, up to its header or first entry. Throws
    // workbook::WorkbookProblem, and what the file throws.
    WorkbookList(std::string head, host::InputFile& file, const std::string& sheet);
    WorkbookList(const WorkbookList&) = delete;
    WorkbookList& operator=(const WorkbookList&) = delete;
    // The header row's columns, where the first row is one.
    const std::optional<text::ListColumns>& header() const { return header_; }
    // The next entry; none at the end.
    std::optional<SheetEntry> next();

private:
    std::optional<workbook::Row> next_row();
    std::string bytes_;
    std::unique_ptr<workbook::WorkbookRows> rows_;
    std::optional<workbook::Row> pending_;
    std::optional<text::ListColumns> header_;
};

// The console's words for a workbook refused whole (after the list's path
// and ": "); `sheet`: the sheet asked for.
std::string workbook_problem_text(const workbook::WorkbookProblem& problem, const std::string& sheet);

}  // namespace driver
