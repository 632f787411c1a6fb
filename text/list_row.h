// One row of a sheet list, as every reader of lists gives it: a line of a
// text export (text/text_list_rows.h) or a row of a workbook. The header,
// ISBN and quantity rules (text/list_fields.h) work on rows alone, so every
// kind of list is read by the same rules. A plain value: copy it, keep it,
// hand it to another thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace text {

// What a reader keeps of one row, whatever its length: room for a
// spreadsheet's columns, and memory that does not grow with a line.
inline constexpr std::size_t kListRowKeptBytes = 4096;

struct ListRow {
    // The cells in order, decoded to UTF-8, without the blanks around them
    // (spaces, no-break spaces; TABs unless they separate the cells) and
    // without byte order marks; an empty cell is an empty field wherever it
    // is, first and last included.
    std::vector<std::string> fields;
    // Where the row starts, from 1: the line of the file (a quoted cell may
    // hold line breaks, so a row may span lines), or the workbook's row.
    std::uint64_t line = 0;
    // The row ran past kListRowKeptBytes with more than blanks: its last
    // field is only the start of its cell, and cells after it are missing.
    bool cut = false;
    // Per field, the cell's text as it was stored where its reader found
    // it damaged ("" or no entry for nothing): a spreadsheet's number cell
    // in scientific notation that lost an ISBN's digits. Text exports
    // leave it empty.
    std::vector<std::string> faults = {};
    // A quoted cell that took in more lines than a cell holds (a stray
    // quote takes in the rest of the list as one cell): the line its quote
    // opened at, 0 for none; the lines it took in; and whether it ran to
    // the end of the list unclosed. Workbooks leave it 0.
    std::uint64_t quote_line = 0;
    std::uint64_t quoted_lines = 0;
    bool quote_unclosed = false;
};

// A cell's UTF-8 text made a field, in place: byte order marks dropped
// (a file pieced together may hold one anywhere), then the blanks around it
// (spaces, no-break spaces, TABs unless `separator` is TAB).
void make_field(std::string& cell, char separator = '\0');

// Rows one at a time, in order, until the list has no more. Not shared
// between threads: one reader, one thread.
class ListRowSource {
public:
    virtual ~ListRowSource() = default;
    // The next row; nothing once the list has ended. A failure to read is
    // the source's to report (a host error, thrown through).
    virtual std::optional<ListRow> next_row() = 0;
};

}  // namespace text
