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
#include "document/cover_file.h"

namespace driver {

// A cover's artwork: --cover [--size PERCENT] [--format pdf|svg|eps|png]
// [--dpi N] [--output FILE] [--allow-invalid] TEXT [ADD-ON].
struct CoverRequest {
    std::string text;  // the arguments that are no options, joined by blanks
    int percent = 100;
    label::CoverFormat format = label::CoverFormat::kPdf;
    std::string output;  // empty: the thirteen digits (and add-on) and the format's extension
    bool allow_invalid = false;
    double dpi = label::kCoverDpi;  // a PNG's resolution
};

struct Options {
    enum class Kind { kNone, kHelp, kVersion, kTemplates, kSheet, kCover, kWrong };
    Kind kind = Kind::kNone;
    SheetRequest sheet;
    CoverRequest cover;
    std::string problem;  // kWrong: the one line that names what is wrong
};

Options parse_options(const std::vector<std::string>& arguments);

}  // namespace driver
