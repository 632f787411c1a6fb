// The calibration job: a template's calibration page (document/
// calibration_file.h), at true size and never corrected, for both front
// doors (cli/calibration_mode.cpp, page/page_jobs.h), which word its lines
// their own way. The page's caption and its default file name are the
// job's, so the page's download and print are byte for byte the command
// line's `labelgen --calibrate TEMPLATE`. Plain functions; any thread, one
// job at a time on the host's files.
#pragma once

#include <string>
#include <string_view>

#include "document/sheet_template.h"
#include "host/file_system.h"
#include "render/symbol_drawing.h"

namespace driver {

// Printed on the page after the template's name.
inline constexpr std::string_view kCalibrationCaption = ": imprímala al 100 %, sin ajustar a la página";
// The default name's end: the template's name (each character no file name
// holds as "_") and this, in the current directory.
inline constexpr std::string_view kDefaultCalibrationEnd = "-calibracion.pdf";

// The page's default file name: the template's name, each byte that is no
// letter, digit, ".", "-" or "_" as "_", and kDefaultCalibrationEnd.
std::string calibration_file_name(const label::SheetTemplate& sheet);

// The caption the page carries at its top left: the template's name and
// kCalibrationCaption.
std::string calibration_caption(const label::SheetTemplate& sheet);

// Writes the page of `sheet` (checked by sheet_template_problem) to
// `path` through `files`, as a sheet is written (host::OutputKind::kSheet).
// A file error throws HostError.
void write_calibration(const label::SheetTemplate& sheet, host::FileSystem& files, const std::string& path);

// The same page as shapes, for a printer that is sent pixels.
label::SymbolDrawing calibration_page_drawing(const label::SheetTemplate& sheet);

}  // namespace driver
