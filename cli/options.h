// The command line's options, from one table (cli/options.cpp). A
// command line holds options when its first argument starts with "-" or any
// argument is one of the table's options; they may then come before or
// after the list, a value as the next argument or after "=" (--sheet=a4-3x7),
// and "--" ends them. Any other command line is the original one: a list
// path, its arguments joined with blanks, or nothing for manual mode.
#pragma once

#include <string>
#include <vector>

#include "printing/printer_use.h"
#include "cli/sheet_request.h"
#include "document/cover_file.h"

namespace driver {

// A cover's artwork: --cover [--size PERCENT] [--format pdf|svg|eps|png]
// [--dpi N] [--output FILE] [--allow-invalid] TEXT [ADD-ON].
struct CoverRequest {
    std::string text;  // the arguments that are no options, joined by blanks
    double percent = 100;  // a decimal comma or point taken
    label::CoverFormat format = label::CoverFormat::kPdf;
    std::string output;  // empty: the thirteen digits (and add-on) and the format's extension
    bool allow_invalid = false;
    PrinterUse printer;  // --print: where the cover goes too
    double dpi = label::kCoverDpi;  // a PNG's resolution
};

// A template's calibration page: --calibrate TEMPLATE [--output FILE] [--print].
struct CalibrationRequest {
    label::SheetTemplate sheet;
    std::string output;  // empty: the template's name and "-calibracion.pdf", here
    PrinterUse printer;  // --print: where the page goes too
};

struct Options {
    enum class Kind { kNone, kHelp, kVersion, kTemplates, kSheet, kCover, kCalibrate, kSavePrinter, kServe, kWrong };
    Kind kind = Kind::kNone;
    SheetRequest sheet;
    CoverRequest cover;
    CalibrationRequest calibration;
    PrinterSave save;
    // kServe: --port, 0 for one the system picks; kDefaultPort where none is
    // given (serve mode's own, the same at every start).
    static constexpr int kDefaultPort = -1;
    int serve_port = kDefaultPort;
    std::string problem;  // kWrong: the one line that names what is wrong
    // The mode the command line asked for, whose usage a usage error shows.
    enum class Usage { kSheet, kRoll, kCover, kCalibrate, kSavePrinter, kServe };
    Usage usage = Usage::kSheet;
    // A --sheet that names no built-in, custom sheet or roll: a template of
    // the database, looked up by the caller (it reads files), which then
    // gives its sheet to finish_sheet_options(). Kept with kWrong too: its
    // being unknown comes first, as it came first on the command line.
    std::string database_sheet;
    bool start_given = false;                 // --start, which a roll refuses
    std::vector<std::string> template_files;  // --template-file, in order
    std::string search;                       // kTemplates: the text to look for, or ""
};

Options parse_options(const std::vector<std::string>& arguments);

// The checks of a sheet request once its template is known: a roll takes
// no --start, and a list is needed. Makes `options` kWrong, or kSheet.
void finish_sheet_options(Options& options);

}  // namespace driver
