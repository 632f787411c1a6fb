// The names Windows gives a meaning of its own, as plain rules with no Win32
// in them: the Windows host names its labels by them, and the unit tests
// check them on any system.
#pragma once

#include <string>
#include <string_view>

namespace host::windows {

// Whether Windows opens `file_name` (the last part of a path) as a device
// rather than a file: when its part before the first dot, without the
// blanks Windows drops at its end ("CON  .ab" is CON), is, in any case,
// CON, PRN, AUX, NUL, CONIN$, CONOUT$, or COM or LPT and a digit or one of
// the superscripts ¹ ² ³ (UTF-8).
bool is_device_name(std::string_view file_name);

// A label's file name from its stem (already free of "/", "\", ":" and
// control bytes): "<", ">", '"', "|", "?" and "*" become "_", and a name
// Windows would read as a device gets a leading "_", so a label always
// lands as a plain file. Then ".pdf".
std::string label_file_name(std::string_view stem);

}  // namespace host::windows
