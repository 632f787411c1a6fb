// Sheet mode: every label of a list in one PDF of label sheets, and the
// other option modes (help, version, templates).
#pragma once

#include "driver/options.h"
#include "driver/run.h"

namespace driver {

// A template that cannot make book labels ends with one line and
// kUsage before anything is read or written. A line that is no ISBN text is
// reported with its number (all of them, up to a cap); then no sheet is
// written and the run ends with kListCut. A file error ends with the fatal
// error report; the sheet is written unnamed (or to a temporary file) and
// only ever shows under its name complete.
int run_sheet_mode(Run run, const SheetRequest& request);

int show_help(Run run);
int show_version(Run run);
int show_templates(Run run);
int show_wrong_usage(Run run, const std::string& problem);

}  // namespace driver
