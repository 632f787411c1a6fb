// One entry of a sheet's list, whatever it came from: a line of a text list
// or a row of a spreadsheet file, with the places its messages name.
#pragma once

#include <string>

namespace driver {

struct SheetEntry {
    std::string isbn_place;      // "línea 3", "fila 3, columna B"
    std::string quantity_place;  // the same for its quantity
    std::string isbn;            // the ISBN field's text ("" where the line has none)
    std::string quantity;
    bool whole = true;  // false: the line ran past what was kept of it before the fields ended
    // A fault already found in the ISBN field (what a spreadsheet did to a
    // number), as the console says it after the place: a bad line.
    std::string fault;
};

}  // namespace driver
