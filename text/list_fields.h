// The ISBN text of a sheet list's line, as people write lists today: blanks
// around it dropped (spaces, TABs, no-break spaces; the line read with
// ListReader::Blanks::kSkippedFirst), blank lines and "#" comments skipped, and of a line
// with a comma, semicolon or TAB only the first field (a spreadsheet's
// export).
#pragma once

#include <cstddef>
#include <string_view>

#include "text/list_reader.h"

namespace text {

// Bytes kept of a sheet list's line: room for blanks and a spreadsheet's
// first field.
inline constexpr std::size_t kSheetLineKeptBytes = 256;

struct ListField {
    std::string_view text;  // within the line's kept text
    bool skip = false;      // a blank line or a comment
    bool whole = true;      // false: the field ran past what was kept of the line
};

ListField sheet_list_field(const ListReader::Line& line);

}  // namespace text
