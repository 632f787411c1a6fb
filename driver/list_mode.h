// List-file mode: one label per line of a list file, in the list's directory.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace driver {

// Everything up to and including the last "\" or "/" of the list path.
std::string output_directory_of(std::string_view list_path);

// With `stop_after_first` (the "f" shortcut) only the first line is used and
// the label goes to the current directory.
int run_list_mode(Run run, const std::string& list_path, bool stop_after_first);

}  // namespace driver
