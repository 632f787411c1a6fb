// A label's bar lines as prepared text: the lines of every digit at every
// position, and of the guards, joined once with their line ends from
// render/bar_list.h, so a label appends fifteen runs of bytes where it would
// format fifty-odd lines.
#pragma once

#include <string>

#include "number/ean13_number.h"

namespace label {

// Appends the same bytes as build_bar_list()'s lines, each with its LF.
void append_bar_lines(std::string& out, const Ean13Number& number);

}  // namespace label
