/*
 * Turns one cover request into a written file and, if asked, a print, and returns the exit status.
 * The text is judged first, so a refused text ends the run before a font is looked up or a file
 * written. The accepted number then gives the default file name and the drawing, whose size goes
 * into both the closing message and the print. A number let through although not valid takes the
 * same path as a valid one.
 */
#include "cli/cover_mode.h"

#include <memory>
#include <optional>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "cli/not_valid_report.h"
#include "printing/print_pages.h"
#include "printing/print_step.h"
#include "printing/print_texts.h"
#include "jobs/cover_job.h"
#include "jobs/png_font.h"
#include "symbol/add_on.h"
#include "document/cover_file.h"
#include "number/number_kinds.h"
#include "render/symbol_drawing.h"
#include "text/decimal_values.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

// A size in mm (or a percentage) as the console shows it: two decimals, a
// decimal comma.
std::string millimetres(double value) { return text::with_decimal_comma(text::dimension_text(value, 2)); }

}  // namespace

int run_cover_mode(Run run, const CoverRequest& request) {
    // A cover to the standard output keeps it to itself, warnings and
    // refusals included.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    const CoverVerdict verdict = judge_cover_text(request.text, request.allow_invalid);
    switch (verdict.kind) {
    case CoverVerdictKind::kBadAddOn:
        print_wrapped(run.console, std::string(kProblemStart) + bad_add_on(verdict.add_on));
        print_line(run.console, kNoCover);
        return kTextRefused;
    case CoverVerdictKind::kNotANumber:
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kNotANumber) + text::shown_text(request.text));
        print_line(run.console, kNoCover);
        return kTextRefused;
    case CoverVerdictKind::kNotValid:
    case CoverVerdictKind::kTakenNotValid:
        // Both kinds get the same report, and the opening word follows the request's
        // allow_invalid. Only kNotValid stops here; kTakenNotValid leaves the switch and is drawn.
        print_wrapped(run.console, std::string(request.allow_invalid ? kWarning : kProblemStart) +
                                       not_valid_report(text::shown_text(verdict.number_text), verdict.number));
        if (verdict.kind == CoverVerdictKind::kNotValid) {
            print_line(run.console, kNoCover);
            return kTextRefused;
        }
        break;
    case CoverVerdictKind::kTaken: break;
    }
    const label::Ean13Number& number = verdict.number;
    const std::string output = request.output.empty() ? cover_file_name(number, request.format) : request.output;
    // Standard output is ruled out first, so its name is never looked up as a directory.
    if (!run.files.is_standard_output(output) && run.files.is_directory(output)) {
        return show_wrong_usage(run, std::string(kCoverIsDirectory) + output, Options::Usage::kCover);
    }

    // A PNG's font, and a printer's that is sent pixels.
    const bool print_pages = request.printer.print && printing_pages(run);
    // Stays null when neither a PNG nor pixel pages are wanted. Shared because the job below only
    // borrows the raw pointer, while the print pages are handed the shared one.
    std::shared_ptr<const label::RasterFont> font;
    if (request.format == label::CoverFormat::kPng || print_pages) {
        if (auto found = find_png_font(run.files, run.in_use ? &run.in_use->list : nullptr))
            font = std::make_shared<const label::RasterFont>(std::move(*found));
        if (!font) {
            // When both a PNG and a print need the font, the PNG's message is the one shown.
            const std::string_view why = request.format == label::CoverFormat::kPng ? kNoFont : kNoPrintFont;
            print_wrapped(run.console, std::string(kProblemStart) + std::string(why));
            print_line(run.console, kNoCover);
            return kUsage;
        }
    }
    // Comes after every refusal, so a run that ends above notes no output.
    run.note_output(output);
    CoverJobRequest job{request.text, request.percent, request.format, request.allow_invalid, request.dpi,
                        font.get()};
    const CoverJobResult drawing = write_cover(job, number, run.files, output);

    // The percentage gets two decimals as well: 80 shows as 80,00.
    std::string done = std::string(kCoverDone) + output + " (";
    done += millimetres(request.percent) + std::string(kPercentEnd) +
            millimetres(drawing.width) + " x " + millimetres(drawing.height) + std::string(kMillimetresEnd);
    print_wrapped(run.console, done);
    if (request.printer.print) {
        // A cover prints as the PDF page it is, of its own size.
        host::PrintPages pages;
        // Drawn afresh from the number, not read back from the file, so the file's format doesn't
        // matter here. Otherwise pages stays empty.
        if (print_pages) pages = drawing_print_pages(label::cover_drawing(number, request.percent), font);
        // A failed print outranks the warning status below, and the cover file is already written
        // by then.
        if (const int status =
                print_document(run, request.printer, output, "", drawing.width, drawing.height, std::move(pages));
            status != kCompleted)
            return status;
    }
    return number.valid ? kCompleted : kWarned;
}

}  // namespace driver
