// The command line's options. They exist only when the first argument starts
// with "-"; any other command line is the original one (a list path, or
// nothing for manual mode).
#pragma once

#include <string>
#include <vector>

#include "label/sheet_template.h"

namespace driver {

struct SheetRequest {
    label::SheetTemplate sheet;
    int start = 1;    // the first cell to fill, counted from 1
    int copies = 1;   // cells each ISBN fills
    std::string output;  // empty: beside the list, NAME-etiquetas.pdf
    std::string list;
};

struct Options {
    enum class Kind { kNone, kHelp, kVersion, kTemplates, kSheet, kWrong };
    Kind kind = Kind::kNone;
    SheetRequest sheet;
    std::string problem;  // kWrong: the one line that names what is wrong
};

Options parse_options(const std::vector<std::string>& arguments);

// The default sheet of a list: beside it, its name without the extension
// and "-etiquetas.pdf" ("pedido.txt" gives "pedido-etiquetas.pdf").
std::string default_sheet_path(const std::string& list_path);

}  // namespace driver
