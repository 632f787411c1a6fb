#include "driver/sheet_mode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "driver/info_mode.h"
#include "driver/label_job.h"
#include "driver/label_texts.h"
#include "driver/list_advice.h"
#include "driver/not_valid_report.h"
#include "symbol/add_on.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "document/sheet_file.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "text/text_list_rows.h"
#include "text/utf16_source.h"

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

// The console line of a header: the columns it chose.
std::string header_line(const text::ListColumns& columns) {
    std::string line = std::string(kHeaderStart) + std::string(kIsbnColumn) + count_text(static_cast<long>(columns.isbn) + 1);
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity) {
        line += std::string(kQuantityColumn) + count_text(static_cast<long>(*columns.quantity) + 1) + " (" +
                text::shown_text(columns.quantity_name) + ")";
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

// The console line of the columns --with chose.
std::string texts_line(const TextColumns& columns) {
    std::string line(kWithStart);
    for (std::size_t i = 0; i < columns.indexes.size(); ++i) {
        if (i > 0) line += ", ";
        line += text::shown_text(columns.names[i]) + std::string(kWithColumn) + count_text(static_cast<long>(columns.indexes[i]) + 1);
        if (columns.kinds[i] == label::LineKind::kPrice) line += kWithPrice;
        line += ')';
    }
    return line;
}

// The sheet of one list, and how it ended. `unprintable_told`: whether the
// run has warned of characters shown as "?" (once a run).
int run_one_sheet(Run run, const SheetRequest& request, const std::string& list_path, bool& unprintable_told) {
    const std::string output = sheet_output_path(request, list_path);
    run.note_list(list_path);
    run.note_output(output);
    auto list_file = run.files.open_for_reading(list_path);
    text::Utf16Source decoded(*list_file);  // a list saved as "Unicode" reads as its text
    text::TextListRows rows(decoded);
    auto sheet_file = run.files.create(output, host::OutputKind::kSheet);
    // With text lines the sheet starts once the first row has told which
    // columns they come from (a number may name a price's).
    const bool with_texts = !request.with.empty();
    std::optional<label::SheetFile> sheet;
    TextColumns text_columns;
    text_columns.kinds = asked_kinds(request.with);
    const auto start_sheet = [&] {
        sheet.emplace(*sheet_file, request.sheet, request.start - 1, request.marks, text_columns.kinds);
    };
    if (!with_texts) start_sheet();

    std::uint64_t line_number = 0;
    int bad_lines = 0;
    bool warned = false;
    bool first_row = true;
    text::ListColumns columns;  // a list without a header: the first field
    auto report_bad_line = [&](const std::string& what) {
        if (++bad_lines <= kReportedBadLines)
            print_wrapped(run.console, std::string(kSheetLine) + text::decimal_text(line_number) + what);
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
        line_number = row->line;
        if (first_row) {
            first_row = false;
            bool is_header = false;
            if (std::none_of(row->fields.begin(), row->fields.end(), is_number_form)) {
                ahead = next_row();
                if (const auto header = text::header_columns(*row, ahead ? &*ahead : nullptr, is_number_form)) {
                    columns = *header;
                    if (!columns.isbn_known) {
                        // Every line after it would be a bad one.
                        report_bad_line(unknown_header_report());
                        print_line(run.console, kNoSheet);
                        return kListCut;
                    }
                    print_wrapped(run.console, header_line(columns));
                    is_header = true;
                }
            }
            if (with_texts) {
                ColumnChoice choice = choose_text_columns(request.with, is_header ? &*row : nullptr, *row);
                if (choice.problem.empty()) choice.problem = template_problem(request.sheet, choice.columns.kinds);
                if (!choice.problem.empty()) {
                    print_wrapped(run.console, std::string(kProblemStart) + choice.problem);
                    print_line(run.console, kNoSheet);
                    return kUsage;
                }
                text_columns = std::move(choice.columns);
                print_wrapped(run.console, texts_line(text_columns));
                start_sheet();
            }
            if (is_header) continue;
        }
        const text::ListFields fields = text::list_fields(*row, columns);
        std::string damage = number_damage_report(fields.isbn);
        // A one-column export with decimal commas: "9,78848E+12" split at its comma.
        if (damage.empty() && columns.isbn == 0 && row->fields.size() == 2)
            damage = number_damage_report(row->fields[0] + "," + row->fields[1]);
        if (fields.whole && !damage.empty()) {
            report_bad_line(": " + damage);
            continue;
        }
        const label::SplitText split = label::split_add_on(fields.isbn);
        if (!fields.whole || !is_isbn_text(split.number)) {
            report_bad_line(std::string(kNotAnIsbn) + text::shown_text(fields.isbn));
            continue;
        }
        const std::optional<int> quantity = text::parse_quantity(fields.quantity);
        if (!quantity) {
            report_bad_line(std::string(kBadQuantity) + text::shown_text(fields.quantity));
            continue;
        }
        label::Ean13Number number = label::make_ean13_number(split.number);
        number.add_on = split.add_on;
        if (!number.valid && !request.allow_invalid) {
            // A label that scans as another book is worse than none.
            report_bad_line(": " + not_valid_report(text::shown_text(fields.isbn), number) + std::string(kAllowInvalidHint));
            continue;
        }
        if (!number.valid) {
            warned = true;
            print_isbn_warning(run.console, number, std::string(kSheetLine) + text::decimal_text(line_number) + ": ");
        }
        if (!sheet->holds(number)) {
            report_bad_line(std::string(kNoRoomForAddOn) + text::shown_text(fields.isbn));
            continue;
        }
        const int copies = *quantity * request.copies;
        if (!sheet->fits(copies)) {
            // Refused before it is drawn: the sheet goes with its file.
            print_wrapped(run.console, std::string(kSheetLine) + text::decimal_text(line_number) + std::string(kTooLargeSheet));
            print_line(run.console, kNoSheet);
            return kUsage;
        }
        // After a bad line no sheet will be written: nothing more is drawn.
        if (bad_lines == 0 && copies > 0) {
            if (!with_texts) {
                sheet->add(number, copies);
                continue;
            }
            const LineTexts texts = line_texts(*row, text_columns);
            const std::string at_line = std::string(kWarning) + std::string(kSheetLine) + text::decimal_text(line_number);
            if (texts.bad_price) {
                warned = true;
                print_wrapped(run.console, at_line + std::string(kNotAPrice) + text::shown_text(texts.not_a_price));
            }
            if (!texts.unprintable.empty() && !unprintable_told) {
                warned = unprintable_told = true;
                print_wrapped(run.console, at_line + std::string(kUnprintable) + text::shown_text(texts.unprintable));
            }
            sheet->add(number, copies, texts.lines);
        }
    }
    if (!sheet) start_sheet();  // a list of nothing but blank rows and comments

    if (bad_lines > kReportedBadLines)
        print_line(run.console, std::string(kMoreStart) + count_text(bad_lines - kReportedBadLines) +
                                    std::string(kMoreBadLines));
    if (bad_lines == 0 && sheet->labels() == 0) print_line(run.console, kEmptySheetList);
    if (bad_lines > 0 || sheet->labels() == 0) {
        print_line(run.console, kNoSheet);
        return kListCut;  // the unfinished sheet goes with its file; an earlier one stays
    }
    sheet->finish();
    list_file.reset();
    print_wrapped(run.console, std::string(kSheetDone) + output + " (" + count_text(sheet->labels()) +
                                   std::string(kLabelWords.for_count(sheet->labels())) + ", " +
                                   count_text(sheet->pages()) + std::string(kPageWords.for_count(sheet->pages())) +
                                   ")");
    return warned ? kWarned : kCompleted;
}

}  // namespace

int run_sheet_mode(Run run, const SheetRequest& request) {
    // A sheet to the standard output keeps it to itself.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    if (const std::string problem = sheet_request_problem(request, run.files); !problem.empty())
        return show_wrong_usage(run, problem);
    bool warned = false;
    bool unprintable_told = false;
    for (const std::string& list : request.lists) {
        const int status = run_one_sheet(run, request, list, unprintable_told);
        if (status != kCompleted && status != kWarned) return status;
        warned |= status == kWarned;
    }
    return warned ? kWarned : kCompleted;
}

}  // namespace driver
