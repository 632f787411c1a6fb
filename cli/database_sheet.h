// The sheet templates of the label makers' database as the command line
// names them (document/template_catalogue.h): a --sheet that names none of
// the built-ins, custom sheets or rolls, and --templates' table. A template
// file refused, and a database template no sheet of book labels can be
// made on, are told in one message that names the file and the line
// (status kUsage).
#pragma once

#include <optional>
#include <string>

#include "cli/options.h"
#include "printing/run.h"
#include "document/template_catalogue.h"

namespace driver {

// The line (without kProblemStart) that tells why a template file was refused.
std::string template_file_problem(const label::TemplateFileError& error);

// For options with a database_sheet: the catalogue read (from the options'
// template files, or where it is installed) and the name looked up. An
// unknown name is the usage problem it always was, with a line of where it
// was looked for (the built-ins, the database's folders); a known one gives its
// sheet to the options, which are then finished (finish_sheet_options)
// unless they already hold a later problem. The status to end the run
// with, or none to go on with the options.
std::optional<int> choose_database_sheet(Run run, Options& options);

// --templates [TEXT]: the built-ins' table, then the database's templates
// of rectangles and rolls; with a text, the templates that hold it.
int show_templates(Run run, const Options& options);

}  // namespace driver
