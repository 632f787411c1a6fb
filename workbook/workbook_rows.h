// The rows of one sheet of a spreadsheet file, OpenDocument (.ods) or
// Office Open XML (.xlsx), told apart by what the package holds (its
// mimetype member, its [Content_Types].xml), not by a file name. The file
// is read where minizip seeks (workbook/zip_archive.h), never held whole;
// its parts are inflated and read as the rows are taken, so a sheet of any
// length needs no more than one row (and an .xlsx workbook's shared
// strings, the table its cells refer to by number). Everything that makes the file
// unreadable throws WorkbookProblem (workbook/workbook_problem.h), also
// after rows were given: a damaged part is known only at its end.
// Threads: one reader, one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "workbook/sheet_rows.h"
#include "workbook/zip_archive.h"

namespace workbook {

enum class Format { kOpenDocument, kOfficeOpenXml };

class WorkbookRows {
public:
    // `source` (or `bytes`, the whole file) must outlive the reader; `sheet`
    // names the sheet to read, "" for the first.
    WorkbookRows(ZipSource& source, const std::string& sheet);
    WorkbookRows(std::string_view bytes, const std::string& sheet);
    ~WorkbookRows();
    WorkbookRows(const WorkbookRows&) = delete;
    WorkbookRows& operator=(const WorkbookRows&) = delete;

    Format format() const;
    // The next row that holds a cell; none at the sheet's end.
    std::optional<Row> next();

private:
    void start(const std::string& sheet);
    struct Reading;
    std::unique_ptr<Reading> reading_;
};

}  // namespace workbook
