// One ISBN to one finished label file.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "printing/run.h"
#include "number/ean13_number.h"
#include "document/label_file.h"

namespace driver {

// `isbn_text` is an accepted number text; `output_directory` ends in a
// separator or is empty (the current directory). A text that is not a valid
// number of its kind still gets its label, then a warning line; returns
// whether it warned.
// `writer` keeps its buffers from one label to the next. A failure of the
// label's file (its creation, a write, its placing) is given to `retry`,
// when there is one: where it answers true, the file is made again from
// its creation (its progress line not shown twice), the failed one gone.
using RetryLabel = std::function<bool(const std::exception_ptr& failure)>;
bool run_label_job(Run run, std::string_view isbn_text, std::string_view output_directory, label::LabelWriter& writer,
                   const RetryLabel& retry = {});

// The path of the label with this file stem in `output_directory`.
std::string label_path(host::FileSystem& files, std::string_view output_directory, std::string_view file_stem);

// A label's progress line: "Generando", its path, its number's two groups.
void print_progress_line(host::Console& console, std::string_view path, const label::Ean13Number& number);

// The warning line of a text that is not a valid number of its kind: five
// blanks, "Aviso: " and the not-valid report on the text as typed, its
// pieces under the console's fit rule as the classic screen shows them.
void print_isbn_warning(host::Console& console, const label::Ean13Number& number);

}  // namespace driver
