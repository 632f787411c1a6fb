/*
 * Gives a template's calibration page its caption and default file name, and passes the page on
 * either to be written to a file or as shapes. Both forms take their caption from the same
 * function, so they carry the same text.
 */
#include "jobs/calibration_job.h"

#include "document/calibration_file.h"

namespace driver {

std::string calibration_file_name(const label::SheetTemplate& sheet) {
    std::string name = sheet.name;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        // Works on bytes, so a two-byte UTF-8 letter gives two underscores: "A4 ñ" becomes
        // "A4___".
        if (!plain) c = '_';
    }
    return name + std::string(kDefaultCalibrationEnd);
}

std::string calibration_caption(const label::SheetTemplate& sheet) { return sheet.name + std::string(kCalibrationCaption); }

void write_calibration(const label::SheetTemplate& sheet, host::FileSystem& files, const std::string& path) {
    const auto file = files.create(path, host::OutputKind::kSheet);
    label::write_calibration_file(*file, sheet, calibration_caption(sheet));
}

label::SymbolDrawing calibration_page_drawing(const label::SheetTemplate& sheet) {
    return label::calibration_drawing(sheet, calibration_caption(sheet));
}

}  // namespace driver
