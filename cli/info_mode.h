// The option modes that only show a text: the help, the version and a
// usage problem (the templates' table: cli/database_sheet.h).
#pragma once

#include <string>

#include "cli/options.h"
#include "printing/run.h"

namespace driver {

int show_help(Run run);
int show_version(Run run);
int show_templates(Run run);
// kProblemStart and the problem, wrapped at blanks (then kProblemStart and
// `more` so, where there is more); the usage of `usage`'s mode; kUsage.
int show_wrong_usage(Run run, const std::string& problem, Options::Usage usage, const std::string& more = {});

}  // namespace driver
