// Whole lines on the console, for the texts of the option modes and sheet
// mode.
#pragma once

#include <string_view>

#include "host/console.h"

namespace driver {

// The text, then a line end.
void print_line(host::Console& console, std::string_view text);

// A message that starts a line, broken at blanks so that no row holds more
// than the screen's 80 columns and no word is split (a word longer than a
// row is left to the console); then a line end.
void print_wrapped(host::Console& console, std::string_view text);

}  // namespace driver
