// A spreadsheet file (.ods, .xlsx) as a sheet's list: its sheet's rows as
// list rows (text/list_row.h), each numbered as the spreadsheet numbers
// it, its cells as fields, for the same header and quantity rules as text
// lists. A number cell is its value's digits; one written or shown in
// scientific notation whose value may have been rounded carries that
// fault (text::ListRow::faults: the cell's text as stored), never taken
// silently.
// Threads: one list, one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/file_system.h"
#include "text/list_row.h"
#include "workbook/workbook_problem.h"
#include "workbook/workbook_rows.h"
#include "workbook/zip_archive.h"

namespace driver {

class WorkbookListRows final : public text::ListRowSource {
public:
    // `head`: the bytes already read from the file's start. A file on a
    // disk (InputFile::seekable_size) is read where the zip reader seeks,
    // never held whole; a stream is read to its end here and held. `file`
    // must outlive the rows. Throws workbook::WorkbookProblem (here and
    // from next_row()), and what the file throws.
    WorkbookListRows(std::string head, host::InputFile& file, const std::string& sheet);
    WorkbookListRows(const WorkbookListRows&) = delete;
    WorkbookListRows& operator=(const WorkbookListRows&) = delete;
    std::optional<text::ListRow> next_row() override;

private:
    std::string bytes_;  // a stream's, held whole
    std::unique_ptr<workbook::ZipSource> source_;
    std::unique_ptr<workbook::WorkbookRows> rows_;
};

}  // namespace driver
