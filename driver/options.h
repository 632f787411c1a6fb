// The command line's options, from one table (driver/options.cpp). A
// command line holds options when its first argument starts with "-" or any
// argument is one of the table's options; they may then come before or
// after the list, a value as the next argument or after "=" (--sheet=a4-3x7),
// and "--" ends them. Any other command line is the original one: a list
// path, its arguments joined with blanks, or nothing for manual mode.
#pragma once

#include <string>
#include <vector>

#include "driver/sheet_request.h"

namespace driver {

struct Options {
    enum class Kind { kNone, kHelp, kVersion, kTemplates, kSheet, kWrong };
    Kind kind = Kind::kNone;
    SheetRequest sheet;
    std::string problem;  // kWrong: the one line that names what is wrong
};

Options parse_options(const std::vector<std::string>& arguments);

}  // namespace driver
