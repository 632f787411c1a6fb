// List-file mode: one label per line of a list file, in the list's directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/run.h"

namespace driver {

// Everything up to and including the last "\" or "/" of the list path.
std::string output_directory_of(std::string_view list_path);

// With `stop_after_first` (the "f" shortcut) only the first line is used and
// the label goes to the current directory. A label that would take the place
// of the list (the files compared, however they are named) stops the run at
// its line with one line and kUsage, before anything is written for it; the
// labels before it stay.
int run_list_mode(Run run, const std::string& list_path, bool stop_after_first);

// Several lists dropped at once: each in turn, in the order given, each with
// its path line and its labels beside it, then one closing message. The run
// stops at the first "no hay 13" (or fatal error) as with one list, and at
// a label that would take the place of any of the lists, earlier or later.
int run_lists(Run run, const std::vector<std::string>& list_paths);

}  // namespace driver
