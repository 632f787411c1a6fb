#include "driver/sheet_mode.h"

#include <cstdio>

#include "driver/console_texts.h"
#include "driver/label_job.h"
#include "text/list_reader.h"
#include "label/bar_list.h"
#include "label/ean13_number.h"
#include "label/isbn_text.h"
#include "label/sheet_file.h"

namespace driver {
namespace {

constexpr std::size_t kKeptBytes = 256;   // of a list line: room for blanks and a spreadsheet's first field
constexpr int kReportedBadLines = 20;

void print_line(Run run, std::string_view text) {
    run.console.print(text);
    run.console.line_end();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The ISBN text of a list line as people write lists today: blanks around
// it dropped, only the first field of a line with a comma, semicolon or TAB
// (a spreadsheet's export). `skip` for a blank line or a "#" comment.
struct Field {
    std::string_view text;
    bool skip = false;
    bool whole = true;  // false: the line was longer than what was kept of it
};

Field isbn_field(const text::ListReader::Line& line) {
    Field field;
    const std::string_view kept = line.text;
    const std::string_view text = trimmed(kept);
    if ((text.empty() && line.length == kept.size()) || text.starts_with("#")) {
        field.skip = true;
        return field;
    }
    const auto separator = kept.find_first_of(",;\t", kept.find_first_not_of(" \t"));
    field.whole = separator != std::string_view::npos || line.length == kept.size();
    field.text = trimmed(kept.substr(0, separator));
    return field;
}

std::string number_of(int value) { return std::to_string(value); }

}  // namespace

int run_sheet_mode(Run run, const SheetRequest& request) {
    if (const std::string problem = label::sheet_template_problem(request.sheet); !problem.empty())
        return show_wrong_usage(run, "plantilla " + request.sheet.name + ": " + problem);
    const std::string output = request.output.empty() ? default_sheet_path(request.list) : request.output;

    auto list_file = run.files.open_for_reading(request.list);
    text::ListReader list(*list_file, text::ListReader::LineEnds::kAny, kKeptBytes);
    auto sheet_file = run.files.create(output);
    label::SheetFile sheet(*sheet_file, request.sheet, request.start - 1);

    int line_number = 0;
    int bad_lines = 0;
    bool warned = false;
    while (!list.at_end()) {
        const text::ListReader::Line line = list.read_line();
        ++line_number;
        const Field field = isbn_field(line);
        if (field.skip) continue;
        if (!field.whole || !label::is_accepted_isbn_text(field.text, field.text.size() == 13)) {
            if (++bad_lines <= kReportedBadLines) {
                run.console.print(kSheetLine);
                run.console.print(number_of(line_number));
                run.console.print(kNotAnIsbn);
                print_line(run, field.text);
            }
            continue;
        }
        const label::Ean13Number number = label::make_ean13_number(field.text);
        if (!number.valid_isbn) {
            warned = true;
            print_isbn_warning(run.console, number, std::string(kSheetLine) + number_of(line_number) + ": ");
        }
        // After a bad line no sheet will be written: nothing more is drawn.
        if (bad_lines == 0) sheet.add(number, label::build_bar_list(number), request.copies);
    }

    if (bad_lines > kReportedBadLines) print_line(run, "y " + number_of(bad_lines - kReportedBadLines) + std::string(kMoreBadLines));
    if (bad_lines == 0 && sheet.labels() == 0) print_line(run, kEmptySheetList);
    if (bad_lines > 0 || sheet.labels() == 0) {
        print_line(run, kNoSheet);
        return kListCut;  // the unfinished sheet goes with its file; an earlier one stays
    }
    sheet.finish();
    list_file.reset();
    run.console.print(kSheetDone);
    run.console.print(output);
    print_line(run, " (" + number_of(sheet.labels()) + (sheet.labels() == 1 ? " etiqueta, " : " etiquetas, ") +
                        number_of(sheet.pages()) + (sheet.pages() == 1 ? " página)" : " páginas)"));
    return warned ? kWarned : kCompleted;
}

int show_help(Run run) {
    for (std::string_view line : kUsageHelp) print_line(run, line);
    return kCompleted;
}

int show_version(Run run) {
    print_line(run, kVersion);
    return kCompleted;
}

int show_templates(Run run) {
    for (const label::SheetTemplate& sheet : label::builtin_sheet_templates()) {
        char line[96];
        std::snprintf(line, sizeof line, "%-12s %-7s %2d x %-3d %g x %g mm", sheet.name.c_str(), sheet.paper.c_str(),
                      sheet.columns, sheet.rows, sheet.label_width, sheet.label_height);
        print_line(run, line);
    }
    return kCompleted;
}

int show_wrong_usage(Run run, const std::string& problem) {
    run.console.print(kProblemStart);
    print_line(run, problem);
    print_line(run, kUsageLine);
    return kUsage;
}

}  // namespace driver
