// Sheet mode: every label of a list in one PDF of label sheets; for several
// lists, a sheet beside each, in turn, each with its closing line.
#pragma once

#include "printing/run.h"
#include "cli/sheet_request.h"

namespace driver {

// A request that cannot make a sheet (sheet_request_problem) ends with one
// line and kUsage before anything is read or written. A line that is no
// ISBN text is reported with its number (all of them, up to a cap); then no
// sheet is written and the run ends with kListCut, as it does at the first
// such list of several (the sheets before it stay). A file error ends with
// the fatal error report; the sheet is written unnamed (or to a temporary
// file) and only ever shows under its name complete.
int run_sheet_mode(Run run, const SheetRequest& request);

}  // namespace driver
