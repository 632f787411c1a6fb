// What to tell a shop about a list's text that makes no label, beyond that
// it makes none: what a spreadsheet did to a number, and why a list given
// to list-file mode is one for --sheet. Each is one message, in Spanish,
// after "línea N" (console_texts.h has the words); "" where there is
// nothing more to tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/list_reader.h"

namespace driver {

// A number cell's damage: shown in scientific notation ("9,78848E+12",
// "1E+13") or without the 0 it started with ("306406152", valid once a 0
// is put first; it is never padded silently).
std::string number_damage_report(std::string_view text);

// A list-file line that is no number text (before "no hay 13"): the start
// of a spreadsheet file (.ods, .xlsx), a line of a spreadsheet's export (separated fields, a quote, a header's name), a line
// holding LFs (a list with LF line ends), or number damage.
std::string list_line_report(const text::ListReader::Line& line, std::uint64_t line_number);

}  // namespace driver
