// The corrections saved for each printer, and the file that keeps them: a
// plain text a person can read and edit (printers.conf in the user's
// settings folder), one section a printer and a default:
//
//     default = oficina
//
//     [oficina]
//     shift = 0.5,-1.2
//     scale = 100.2,99.8
//
// `shift` is DX;DY in mm (right and down, as --shift), `scale` SX;SY in %
// of true size (across and down the page, as --scale). Blank lines and
// lines starting with "#" are skipped; blanks around a line, a key, a
// value or a name are dropped. Values read as the command line's
// (printing/value_pair.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/sheet_file.h"

namespace driver {

inline constexpr std::string_view kPrinterSettingsName = "printers.conf";

struct PrinterCorrection {
    double shift_right = 0, shift_down = 0;     // mm
    double scale_right = 100, scale_down = 100;  // % of true size
};

struct PrinterSettings {
    std::string default_printer;  // empty: none
    std::vector<std::pair<std::string, PrinterCorrection>> printers;  // in the file's order
    // The printer's correction, or none.
    const PrinterCorrection* find(std::string_view name) const;
    // The printer's, made (with no correction) where it was not yet.
    PrinterCorrection& entry(const std::string& name);
};

// Where a file is refused: its line (from 1) and what is wrong there, as
// the console says it.
struct SettingsFault {
    int line = 0;
    std::string what;
};

// Reads the file's text into `settings`; false, with the fault, at the
// first line that is none of the forms above, a value out of its range, a
// printer given twice or a default with no section.
bool parse_printer_settings(std::string_view text, PrinterSettings& settings, SettingsFault& fault);
// The file's text for `settings`: a head of comments saying what the keys
// mean, the default, each printer's section.
std::string printer_settings_text(const PrinterSettings& settings);

// Whether `name` may name a printer: not empty, no blanks around it, no
// "]" and no control characters.
bool is_printer_name(std::string_view name);

// The correction added to a sheet's marks: its shift to theirs (a one-off
// --shift on top of the saved one), its scale times theirs (a one-off
// --scale on top).
void apply_correction(const PrinterCorrection& correction, label::SheetMarks& marks);

}  // namespace driver
