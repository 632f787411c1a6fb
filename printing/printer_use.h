// What a run asks of a printer: the correction saved for it, applied to a
// sheet or roll, and whether the finished document goes to it too.
#pragma once

#include <optional>
#include <string>

#include "printing/value_pair.h"

namespace driver {

struct PrinterUse {
    std::string name;      // --printer: whose saved correction applies (empty: the saved default's)
    bool print = false;    // --print
    std::string print_to;  // --print=PRINTER; else `name`; else the system's default printer
    std::string printer() const { return print_to.empty() ? name : print_to; }
};

// --printer NAME [--shift DX;DY] [--scale SX;SY] --save: the values given
// replace that printer's saved ones, the others stay.
struct PrinterSave {
    std::string name;
    std::optional<ValuePair> shift, scale;
};

}  // namespace driver
