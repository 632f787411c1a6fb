/*
 * Takes one calibration request from its checks to the optional printing. The checks made here
 * come before write_calibration, so a refusal by them leaves no page behind. The font found on the
 * way decides later how the page is handed to the printer.
 */
#include "cli/calibration_mode.h"

#include <memory>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "jobs/calibration_job.h"
#include "jobs/png_font.h"
#include "printing/print_pages.h"
#include "printing/print_step.h"
#include "printing/print_texts.h"
#include "cli/sheet_request.h"

namespace driver {

int run_calibration_mode(Run run, const CalibrationRequest& request) {
    SheetRequest check;  // the template's checks, as a sheet's
    check.sheet = request.sheet;
    if (const std::string problem = sheet_request_problem(check, run.files); !problem.empty())
        return show_wrong_usage(run, problem, Options::Usage::kCalibrate);
    const std::string output = request.output.empty() ? calibration_file_name(request.sheet) : request.output;
    const bool to_standard_output = run.files.is_standard_output(output);
    // Standard output is exempt from the folder test.
    if (!to_standard_output && run.files.is_directory(output))
        return show_wrong_usage(run, std::string(kOutputIsDirectory) + output, Options::Usage::kCalibrate);
    // Must come before the page is written and reported, or the messages would mix with the page's
    // bytes.
    if (to_standard_output) run.console.keep_standard_output_free();
    // A printer that is sent pixels draws the page: its font found first.
    std::shared_ptr<const label::RasterFont> font;
    if (request.printer.print && printing_pages(run)) {
        if (auto found = find_png_font(run.files, run.in_use ? &run.in_use->list : nullptr))
            font = std::make_shared<const label::RasterFont>(std::move(*found));
        // Refused while nothing is written yet, rather than after a page that could not be
        // printed.
        if (!font) {
            print_wrapped(run.console, std::string(kProblemStart) + std::string(kNoPrintFont));
            return kUsage;
        }
    }
    run.note_output(output);
    write_calibration(request.sheet, run.files, output);
    print_wrapped(run.console, std::string(kCalibrationDone) + output + std::string(kCalibrationEnd));
    if (!request.printer.print) return kCompleted;
    host::PrintPages pages;
    // A font is set only for a printer sent pixels; otherwise pages stays empty.
    if (font) pages = drawing_print_pages(calibration_page_drawing(request.sheet), font);
    // The page is already written, so this result tells only how the printing went.
    return print_document(run, request.printer, output, request.sheet.paper, request.sheet.paper_width,
                          request.sheet.paper_height, std::move(pages));
}

}  // namespace driver
