// The printers' corrections in the user's settings: saved by
// --printer NAME --shift DX;DY --scale SX;SY --save, applied to the sheets
// and rolls made with --printer NAME, or with the saved default.
#pragma once

#include "document/sheet_file.h"
#include "printing/printer_settings.h"
#include "printing/printer_use.h"
#include "printing/run.h"

namespace driver {

// Adds the correction of the printer `use` names (or of the saved default,
// where it names none and one is saved) to `marks`: kCompleted, or after
// one line kSettingsRefused for a settings file that is none (naming its
// path and line) or kUsage for a name with nothing saved. No settings at
// all: the marks as they are. A file error throws HostError.
int apply_printer_correction(Run run, const PrinterUse& use, label::SheetMarks& marks);

// The saved corrections, read as above: none where no settings folder is
// known or no file is there; kCompleted, or kSettingsRefused after its line.
int read_saved_printers(Run run, PrinterSettings& settings);

// Saves the values given for the printer, the others it had kept; the
// first printer saved becomes the default. The file is replaced only by a
// complete one (host/file_system.h); a file that is none is refused as
// above and stays as it is.
int run_save_printer(Run run, const PrinterSave& save);

}  // namespace driver
