/*
 * Makes one retail cover symbol from a typed number and writes it to a file. The text is first
 * split into number and add-on, and the number passes two gates: whether it is acceptable as a
 * number text at all, then whether it is valid. A text that fails the first is always refused,
 * while an invalid number goes on with a warning if the request allows it. Only after these checks
 * and that of the output name is anything drawn or created. The result tells apart refusal, wrong
 * usage, a finished cover and one finished with a warning.
 */
#include "driver/cover_mode.h"

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "driver/info_mode.h"
#include "driver/not_valid_report.h"
#include "symbol/add_on.h"
#include "document/cover_file.h"
#include "number/number_kinds.h"
#include "render/symbol_drawing.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

// A size in mm as the console shows it: two decimals, a decimal comma.
std::string millimetres(double value) { return text::comma_dimension_text(value, 2); }

}  // namespace

// Digits are held as integers, so each is shifted to its character. Digits 9770317847001 with
// add-on 05 and a format named svg give "9770317847001-05.svg"; without an add-on the hyphen goes
// too.
std::string cover_file_name(const label::Ean13Number& number, label::CoverFormat format) {
    std::string name;
    for (int digit : number.digits) name += static_cast<char>('0' + digit);
    if (!number.add_on.empty()) (name += '-') += number.add_on;
    return (name += '.') += label::cover_format_name(format);
}

int run_cover_mode(Run run, const CoverRequest& request) {
    const label::SplitText split = label::split_add_on(request.text);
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
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kCoverIsDirectory) + output);
        print_line(run.console, kCoverUsageLine);
        return kUsage;
    }
    // Has to come before the closing message, since the cover itself goes to standard output here.
    if (run.files.is_standard_output(output)) run.console.keep_standard_output_free();

    // Drawn before the file is created, so a failure in drawing leaves no new file behind.
    const label::SymbolDrawing drawing = label::cover_drawing(number, request.percent);
    run.note_output(output);
    const auto file = run.files.create(output, host::OutputKind::kCover);
    label::write_cover_file(*file, drawing, request.format);

    std::string done = std::string(kCoverDone) + output + " (";
    done += text::decimal_text(static_cast<std::uint64_t>(request.percent)) + std::string(kPercentEnd) +
            millimetres(drawing.width) + " x " + millimetres(drawing.height) + std::string(kMillimetresEnd);
    print_wrapped(run.console, done);
    // An invalid number gets this far only with allow_invalid, hence the warned status.
    return number.valid ? kCompleted : kWarned;
}

}  // namespace driver
