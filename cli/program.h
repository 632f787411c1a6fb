// The run from start to end: screen, mode choice, and every way it ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/run.h"

namespace driver {

// The text after the program name: the arguments joined with single blanks,
// leading blanks removed.
std::string command_tail(const std::vector<std::string>& arguments);

// The lists a command line names: the command tail, as one path; or, when
// there are several arguments, the tail names no file and every argument
// names one, each argument (several files dropped onto the program at once).
std::vector<std::string> list_paths(const std::vector<std::string>& arguments, host::FileSystem& files);

// Runs the whole program on the arguments after its name and returns its
// exit status. A failed file or read operation ends it with the fatal error
// report. host::Interrupted passes through, once every file has unwound.
int run_program(const std::vector<std::string>& arguments, Run run);

}  // namespace driver
