// Calibration: --calibrate TEMPLATE writes the template's calibration page
// (document/calibration_file.h), at true size, never corrected.
#pragma once

#include <string>

#include "document/sheet_template.h"
#include "printing/printer_use.h"
#include "cli/run.h"

namespace driver {

struct CalibrationRequest {
    label::SheetTemplate sheet;
    std::string output;  // empty: the template's name and "-calibracion.pdf", here
    PrinterUse printer;  // --print: where the page goes too
};

// The page's default file name: the template's name, each byte that is no
// letter, digit, ".", "-" or "_" as "_", and kDefaultCalibrationEnd.
std::string calibration_file_name(const label::SheetTemplate& sheet);

// A template that cannot make sheets, or an output that is a folder: one
// line and kUsage, nothing written. Otherwise the page, its line, and with
// --print the printer's (print_document).
int run_calibration_mode(Run run, const CalibrationRequest& request);

}  // namespace driver
