#include "cli/calibration_mode.h"

#include "document/calibration_file.h"
#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "printing/print_step.h"
#include "cli/sheet_request.h"

namespace driver {

std::string calibration_file_name(const label::SheetTemplate& sheet) {
    std::string name = sheet.name;
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name + std::string(kDefaultCalibrationEnd);
}

int run_calibration_mode(Run run, const CalibrationRequest& request) {
    SheetRequest check;  // the template's checks, as a sheet's
    check.sheet = request.sheet;
    if (const std::string problem = sheet_request_problem(check, run.files); !problem.empty())
        return show_wrong_usage(run, problem, Options::Usage::kCalibrate);
    const std::string output = request.output.empty() ? calibration_file_name(request.sheet) : request.output;
    const bool to_standard_output = run.files.is_standard_output(output);
    if (!to_standard_output && run.files.is_directory(output))
        return show_wrong_usage(run, std::string(kOutputIsDirectory) + output, Options::Usage::kCalibrate);
    if (to_standard_output) run.console.keep_standard_output_free();
    run.note_output(output);
    {
        const auto file = run.files.create(output, host::OutputKind::kSheet);
        label::write_calibration_file(*file, request.sheet, request.sheet.name + std::string(kCalibrationCaption));
    }
    print_wrapped(run.console, std::string(kCalibrationDone) + output + std::string(kCalibrationEnd));
    if (!request.printer.print) return kCompleted;
    return print_document(run, request.printer, output, request.sheet.paper, request.sheet.paper_width,
                          request.sheet.paper_height);
}

}  // namespace driver
