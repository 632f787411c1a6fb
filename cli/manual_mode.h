// Manual mode: the help screen, one typed answer, at most one label.
#pragma once

#include <string>
#include <string_view>

#include "printing/run.h"

namespace driver {

// The entry in a typed line: leading blanks, TABs and LFs skipped; a quoted
// text up to its closing quote (or the line's end); otherwise the text up to
// the first comma.
std::string take_entry(std::string_view typed_line);

int run_manual_mode(Run run);

}  // namespace driver
