// Calibration: --calibrate TEMPLATE writes the template's calibration page
// through the calibration job (jobs/calibration_job.h), at true size, never
// corrected, under calibration_file_name where no --output names a file.
#pragma once

#include <string>

#include "cli/options.h"
#include "printing/run.h"

namespace driver {

// A template that cannot make sheets, or an output that is a folder: one
// line and kUsage, nothing written. Otherwise the page, its line, and with
// --print the printer's (print_document).
int run_calibration_mode(Run run, const CalibrationRequest& request);

}  // namespace driver
