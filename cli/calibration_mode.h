// Calibration: --calibrate TEMPLATE writes the template's calibration page
// (document/calibration_file.h), at true size, never corrected.
#pragma once

#include <string>

#include "cli/options.h"
#include "document/sheet_template.h"
#include "printing/run.h"

namespace driver {

// The page's default file name: the template's name, each byte that is no
// letter, digit, ".", "-" or "_" as "_", and kDefaultCalibrationEnd.
std::string calibration_file_name(const label::SheetTemplate& sheet);

// A template that cannot make sheets, or an output that is a folder: one
// line and kUsage, nothing written. Otherwise the page, its line, and with
// --print the printer's (print_document).
int run_calibration_mode(Run run, const CalibrationRequest& request);

}  // namespace driver
