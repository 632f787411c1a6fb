// One ISBN to one finished label file.
#pragma once

#include <string_view>

#include "driver/run.h"

namespace driver {

// `isbn_text` has 13 characters; `output_directory` ends in a separator or is
// empty (the current directory).
void run_label_job(Run run, std::string_view isbn_text, std::string_view output_directory);

}  // namespace driver
