#include "driver/sheet_mode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "driver/info_mode.h"
#include "driver/label_job.h"
#include "driver/list_advice.h"
#include "driver/not_valid_report.h"
#include "driver/print_step.h"
#include "driver/printer_mode.h"
#include "driver/workbook_list.h"
#include "symbol/add_on.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "document/sheet_file.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "text/prefixed_source.h"
#include "text/text_list_rows.h"
#include "text/utf16_source.h"
#include "workbook/sheet_rows.h"
#include "workbook/workbook_problem.h"
#include "workbook/zip_archive.h"

namespace driver {
namespace {

std::string count_text(long value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

// A sheet list counts the 13 characters in bytes.
bool is_isbn_text(std::string_view text) { return label::is_accepted_number_text(text, label::ThirteenCount::kBytes); }

// A text of one of the number forms (an add-on after it or not), as the
// header rule asks: a column's name of 13 letters is none.
bool is_number_form(std::string_view text) {
    return label::is_accepted_number_text(label::split_add_on(text).number, label::ThirteenCount::kNone);
}

// The console line of a header: the columns it chose, by number (a text
// list's) or by letters (a spreadsheet's).
std::string header_line(const text::ListColumns& columns, bool letters) {
    auto column = [&](std::size_t index) {
        return letters ? workbook::column_name(index) : count_text(static_cast<long>(index) + 1);
    };
    std::string line = std::string(kHeaderStart) + std::string(kIsbnColumn) + column(columns.isbn);
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity) {
        line += std::string(kQuantityColumn) + column(*columns.quantity) + " (" + text::shown_text(columns.quantity_name) + ")";
    } else {
        line += kNoQuantityColumn;
    }
    return line;
}

// A header naming no ISBN column: the names that are taken.
std::string unknown_header_report() {
    std::string report(kUnknownHeader);
    const auto names = [&](std::span<const std::string_view> list) {
        for (std::size_t i = 0; i < list.size(); ++i) report.append(i ? kNameBetween : "").append(list[i]);
    };
    names(text::kIsbnNames);
    report += kQuantityNamesStart;
    names(text::kQuantityNames);
    return report;
}

// The first block of a list (as large as the text reader's first read, so
// that a text list is read as it always was): a spreadsheet file is told by
// its first bytes. `ended`: the file gave its end.
std::string read_head(host::InputFile& file, bool& ended) {
    constexpr std::size_t kHeadBytes = 32 * 1024;
    constexpr std::size_t kTellingBytes = 4;  // a zip's signature
    std::string head(kHeadBytes, '\0');
    std::size_t filled = 0;
    ended = false;
    while (filled < kTellingBytes) {
        const std::size_t count = file.read(head.data() + filled, head.size() - filled);
        ended = count == 0;
        if (ended) break;
        filled += count;
    }
    head.resize(filled);
    return head;
}

// A list's rows into its sheet, and how it ended. `workbook`: the rows are
// a spreadsheet's, named by row and column.
int fill_sheet(Run run, const SheetRequest& request, text::ListRowSource& rows, bool workbook,
               label::SheetFile& sheet) {
    int bad_lines = 0;
    bool warned = false;
    bool first_row = true;
    text::ListColumns columns;  // a list without a header: the first field
    std::string isbn_place, quantity_place;
    auto place = [&](std::uint64_t line, std::size_t column) {
        return workbook ? std::string(kSheetRow) + text::decimal_text(line) + std::string(kSheetColumn) +
                              workbook::column_name(column)
                        : std::string(kSheetLine) + text::decimal_text(line);
    };
    auto report_bad_line = [&](const std::string& where, const std::string& what) {
        if (++bad_lines <= kReportedBadLines) print_wrapped(run.console, where + what);
    };
    std::optional<text::ListRow> ahead;  // the row after a header's, read to tell it
    const auto next_row = [&]() -> std::optional<text::ListRow> {
        for (;;) {
            std::optional<text::ListRow> row = ahead ? std::move(ahead) : rows.next_row();
            ahead.reset();
            if (!row || !text::is_skipped_row(*row)) return row;
        }
    };
    while (std::optional<text::ListRow> row = next_row()) {
        if (first_row) {
            first_row = false;
            if (std::none_of(row->fields.begin(), row->fields.end(), is_number_form)) {
                ahead = next_row();
                if (const auto header = text::header_columns(*row, ahead ? &*ahead : nullptr, is_number_form)) {
                    columns = *header;
                    if (!columns.isbn_known) {
                        // Every line after it would be a bad one.
                        report_bad_line(place(row->line, 0), unknown_header_report());
                        print_line(run.console, kNoSheet);
                        return kListCut;
                    }
                    print_wrapped(run.console, header_line(columns, workbook));
                    continue;
                }
            }
        }
        isbn_place = place(row->line, columns.isbn);
        quantity_place = place(row->line, columns.quantity.value_or(0));
        if (columns.isbn < row->faults.size() && !row->faults[columns.isbn].empty()) {
            report_bad_line(isbn_place, row->faults[columns.isbn]);
            continue;
        }
        const text::ListFields fields = text::list_fields(*row, columns);
        std::string damage = number_damage_report(fields.isbn);
        // A one-column export with decimal commas: "9,78848E+12" split at its comma.
        if (damage.empty() && !workbook && columns.isbn == 0 && row->fields.size() == 2)
            damage = number_damage_report(row->fields[0] + "," + row->fields[1]);
        if (fields.whole && !damage.empty()) {
            report_bad_line(isbn_place, ": " + damage);
            continue;
        }
        const label::SplitText split = label::split_add_on(fields.isbn);
        if (const label::SplitText misfit = label::misfit_add_on(fields.isbn);
            fields.whole && !misfit.add_on.empty() && !is_isbn_text(split.number) && is_isbn_text(misfit.number)) {
            report_bad_line(isbn_place, ": " + bad_add_on(misfit.add_on));
            continue;
        }
        if (!fields.whole || !is_isbn_text(split.number)) {
            report_bad_line(isbn_place, std::string(kNotAnIsbn) + text::shown_text(fields.isbn));
            continue;
        }
        const std::optional<int> quantity = text::parse_quantity(fields.quantity);
        if (!quantity) {
            report_bad_line(quantity_place, std::string(kBadQuantity) + text::shown_text(fields.quantity));
            continue;
        }
        label::Ean13Number number = label::make_ean13_number(split.number);
        number.add_on = split.add_on;
        if (!number.valid && !request.allow_invalid) {
            // A label that scans as another book is worse than none.
            report_bad_line(isbn_place, ": " + not_valid_report(text::shown_text(fields.isbn), number) +
                                            std::string(kAllowInvalidHint));
            continue;
        }
        if (!number.valid) {
            warned = true;
            print_wrapped(run.console, std::string(kWarning) + isbn_place + ": " + not_valid_report(number.isbn_text, number));
        }
        if (!sheet.holds(number)) {
            report_bad_line(isbn_place, std::string(kNoRoomForAddOn) + text::shown_text(fields.isbn));
            continue;
        }
        const int copies = *quantity * request.copies;
        if (!sheet.fits(copies)) {
            // Refused before it is drawn: the sheet goes with its file.
            print_wrapped(run.console, isbn_place + std::string(kTooLargeSheet));
            print_line(run.console, kNoSheet);
            return kUsage;
        }
        // After a bad line no sheet will be written: nothing more is drawn.
        if (bad_lines == 0 && copies > 0) sheet.add(number, copies);
    }

    if (bad_lines > kReportedBadLines)
        print_line(run.console, std::string(kMoreStart) + count_text(bad_lines - kReportedBadLines) +
                                    std::string(kMoreBadLines));
    if (bad_lines == 0 && sheet.labels() == 0) print_line(run.console, kEmptySheetList);
    if (bad_lines > 0 || sheet.labels() == 0) {
        print_line(run.console, kNoSheet);
        return kListCut;  // the unfinished sheet goes with its file; an earlier one stays
    }
    return warned ? kWarned : kCompleted;
}

// The sheet of one list, and how it ended.
int run_one_sheet(Run run, const SheetRequest& request, const label::SheetMarks& marks, const std::string& list_path) {
    const std::string output = sheet_output_path(request, list_path);
    run.note_list(list_path);
    run.note_output(output);
    auto list_file = run.files.open_for_reading(list_path);
    bool ended = false;
    std::string head = read_head(*list_file, ended);
    const bool is_workbook = workbook::has_zip_signature(head);
    // A spreadsheet file refused whole: one line, nothing written.
    auto refuse = [&](const std::string& why) {
        print_wrapped(run.console, std::string(kProblemStart) + list_path + ": " + why);
        return kListCut;
    };
    if (!is_workbook && !request.worksheet.empty()) return refuse(std::string(kWorksheetOfText));
    try {
        std::optional<WorkbookListRows> workbook_rows;
        if (is_workbook) workbook_rows.emplace(std::move(head), *list_file, request.worksheet);
        text::PrefixedSource list_bytes(head, *list_file, ended);
        text::Utf16Source decoded(list_bytes);  // a list saved as "Unicode" reads as its text
        std::optional<text::TextListRows> text_rows;
        if (!is_workbook) text_rows.emplace(decoded);
        text::ListRowSource& rows = is_workbook ? static_cast<text::ListRowSource&>(*workbook_rows) : *text_rows;

        auto sheet_file = run.files.create(output, host::OutputKind::kSheet);
        label::SheetFile sheet(*sheet_file, request.sheet, request.start - 1, marks);
        const int status = fill_sheet(run, request, rows, is_workbook, sheet);
        if (status != kCompleted && status != kWarned) return status;
        sheet.finish();
        list_file.reset();
        print_wrapped(run.console, std::string(kSheetDone) + output + " (" + count_text(sheet.labels()) +
                                       std::string(kLabelWords.for_count(sheet.labels())) + ", " +
                                       count_text(sheet.pages()) + std::string(kPageWords.for_count(sheet.pages())) +
                                       ")");
        if (request.printer.print) {
            const label::SheetTemplate& paper = request.sheet;
            if (const int printed = print_document(run, request.printer, output, paper.paper, paper.paper_width,
                                                   paper.paper_height);
                printed != kCompleted)
                return printed;
        }
        return status;
    } catch (const workbook::WorkbookProblem& problem) {
        // Also after rows were read (a damaged part is known at its end):
        // the unfinished sheet has gone with its file.
        return refuse(workbook_problem_text(problem, request.worksheet));
    }
}

}  // namespace

int run_sheet_mode(Run run, const SheetRequest& request) {
    // A sheet to the standard output keeps it to itself.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    if (const std::string problem = sheet_request_problem(request, run.files); !problem.empty())
        return show_wrong_usage(run, problem,
                                request.sheet.paper == label::kRollPaper ? Options::Usage::kRoll : Options::Usage::kSheet);
    label::SheetMarks marks = request.marks;
    if (const int status = apply_printer_correction(run, request.printer, marks); status != kCompleted) return status;
    bool warned = false;
    for (const std::string& list : request.lists) {
        const int status = run_one_sheet(run, request, marks, list);
        if (status != kCompleted && status != kWarned) return status;
        warned |= status == kWarned;
    }
    return warned ? kWarned : kCompleted;
}

}  // namespace driver
