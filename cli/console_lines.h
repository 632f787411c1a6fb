// Whole lines on the console, for the texts of the option modes and sheet
// mode.
#pragma once

#include <string_view>

#include "host/console.h"

namespace driver {

// The text, then a line end.
void print_line(host::Console& console, std::string_view text);

// A message that starts a line, then a line end. On a terminal it is broken
// at blanks so that no row holds more than the terminal's columns and no word
// is split (a word longer than a row is left to the terminal); into a pipe or
// a file it is one line, for the scripts and logs that read one a message.
void print_wrapped(host::Console& console, std::string_view text);

}  // namespace driver
