// The run from start to end: screen, mode choice, and every way it ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"

namespace driver {

// The text after the program name: the arguments joined with single blanks,
// leading blanks removed.
std::string command_tail(const std::vector<std::string>& arguments);

// Runs the whole program and returns its exit status. A failed file or read
// operation ends it with the fatal error report. host::Interrupted passes
// through, once every file has unwound.
int run_program(std::string_view tail, Run run);

}  // namespace driver
