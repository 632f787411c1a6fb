// Whole lines on a console, for the messages of the program's modes: a
// line as it is, or a message wrapped at blanks on a terminal.
#pragma once

#include <string_view>

#include "host/console.h"

namespace host {

// The text, then a line end.
void print_line(Console& console, std::string_view text);

// A message that starts a line, then a line end. On a terminal it is broken
// at blanks so that no row holds more than the terminal's columns and no word
// is split (a word longer than a row is left to the terminal); into a pipe or
// a file it is one line, for the scripts and logs that read one a message.
void print_wrapped(Console& console, std::string_view text);

}  // namespace host
