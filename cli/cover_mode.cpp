#include "cli/cover_mode.h"

#include <memory>
#include <optional>

#include "cli/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "cli/not_valid_report.h"
#include "printing/print_pages.h"
#include "printing/print_step.h"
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

std::string cover_file_name(const label::Ean13Number& number, label::CoverFormat format) {
    std::string name;
    for (int digit : number.digits) name += static_cast<char>('0' + digit);
    if (!number.add_on.empty()) (name += '-') += number.add_on;
    return (name += '.') += label::cover_format_name(format);
}

int run_cover_mode(Run run, const CoverRequest& request) {
    // A cover to the standard output keeps it to itself, warnings and
    // refusals included.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    const label::SplitText split = label::split_add_on(request.text);
    if (const label::SplitText misfit = label::misfit_add_on(request.text);
        !misfit.add_on.empty() && label::is_accepted_number_text(misfit.number, label::ThirteenCount::kNone)) {
        print_wrapped(run.console, std::string(kProblemStart) + bad_add_on(misfit.add_on));
        print_line(run.console, kNoCover);
        return kTextRefused;
    }
    if (!label::is_accepted_number_text(split.number, label::ThirteenCount::kNone)) {
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kNotANumber) + text::shown_text(request.text));
        print_line(run.console, kNoCover);
        return kTextRefused;
    }
    label::Ean13Number number = label::make_ean13_number(split.number);
    number.add_on = std::string(split.add_on);
    if (!number.valid) {
        print_wrapped(run.console, std::string(request.allow_invalid ? kWarning : kProblemStart) +
                                       not_valid_report(text::shown_text(split.number), number));
        if (!request.allow_invalid) {
            print_line(run.console, kNoCover);
            return kTextRefused;
        }
    }
    const std::string output = request.output.empty() ? cover_file_name(number, request.format) : request.output;
    if (!run.files.is_standard_output(output) && run.files.is_directory(output)) {
        return show_wrong_usage(run, std::string(kCoverIsDirectory) + output, Options::Usage::kCover);
    }

    // A PNG's font, and a printer's that is sent pixels.
    const bool print_pages = request.printer.print && printing_pages(run);
    std::shared_ptr<const label::RasterFont> font;
    if (request.format == label::CoverFormat::kPng || print_pages) {
        if (auto found = find_png_font(run)) font = std::make_shared<const label::RasterFont>(std::move(*found));
        if (!font) {
            const std::string_view why = request.format == label::CoverFormat::kPng ? kNoFont : kNoPrintFont;
            print_wrapped(run.console, std::string(kProblemStart) + std::string(why));
            print_line(run.console, kNoCover);
            return kUsage;
        }
    }
    const label::SymbolDrawing drawing = label::cover_drawing(number, request.percent);
    run.note_output(output);
    const auto file = run.files.create(output, host::OutputKind::kCover);
    label::write_cover_file(*file, drawing, request.format, {font.get(), request.dpi});

    std::string done = std::string(kCoverDone) + output + " (";
    done += millimetres(request.percent) + std::string(kPercentEnd) +
            millimetres(drawing.width) + " x " + millimetres(drawing.height) + std::string(kMillimetresEnd);
    print_wrapped(run.console, done);
    if (request.printer.print) {
        // A cover prints as the PDF page it is, of its own size.
        host::PrintPages pages;
        if (print_pages) pages = drawing_print_pages(drawing, font);
        if (const int status =
                print_document(run, request.printer, output, "", drawing.width, drawing.height, std::move(pages));
            status != kCompleted)
            return status;
    }
    return number.valid ? kCompleted : kWarned;
}

}  // namespace driver
