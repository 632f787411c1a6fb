#include "driver/sheet_mode.h"

#include <optional>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "driver/info_mode.h"
#include "driver/label_job.h"
#include "driver/not_valid_report.h"
#include "driver/sheet_entry.h"
#include "driver/workbook_list.h"
#include "symbol/add_on.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "document/sheet_file.h"
#include "text/list_fields.h"
#include "text/list_reader.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "text/prefixed_source.h"
#include "text/utf16_source.h"
#include "workbook/sheet_rows.h"
#include "workbook/zip_archive.h"

namespace driver {
namespace {

std::string count_text(long value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

// A sheet list counts the 13 characters in bytes.
bool is_isbn_text(std::string_view text) { return label::is_accepted_number_text(text, label::ThirteenCount::kBytes); }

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

// A list's entries into its sheet, one at a time, with the count of bad
// ones (the first kReportedBadLines reported).
struct SheetFilling {
    Run run;
    const SheetRequest& request;
    label::SheetFile& sheet;
    int bad_lines = 0;
    bool warned = false;

    void report_bad_line(const std::string& place, const std::string& what) {
        if (++bad_lines <= kReportedBadLines) print_wrapped(run.console, place + what);
    }

    // False where the sheet would pass its bounds: reported, nothing more is read.
    bool add(const SheetEntry& entry) {
        if (!entry.fault.empty()) {
            report_bad_line(entry.isbn_place, entry.fault);
            return true;
        }
        const label::SplitText split = label::split_add_on(entry.isbn);
        if (!entry.whole || !is_isbn_text(split.number)) {
            report_bad_line(entry.isbn_place, std::string(kNotAnIsbn) + text::shown_text(entry.isbn));
            return true;
        }
        const std::optional<int> quantity = text::parse_quantity(entry.quantity);
        if (!quantity) {
            report_bad_line(entry.quantity_place, std::string(kBadQuantity) + text::shown_text(entry.quantity));
            return true;
        }
        label::Ean13Number number = label::make_ean13_number(split.number);
        number.add_on = split.add_on;
        if (!number.valid && !request.allow_invalid) {
            // A label that scans as another book is worse than none.
            report_bad_line(entry.isbn_place, ": " + not_valid_report(text::shown_text(entry.isbn), number));
            return true;
        }
        if (!number.valid) {
            warned = true;
            print_isbn_warning(run.console, number, entry.isbn_place + ": ");
        }
        if (!sheet.holds(number)) {
            report_bad_line(entry.isbn_place, std::string(kNoRoomForAddOn) + text::shown_text(entry.isbn));
            return true;
        }
        const int copies = *quantity * request.copies;
        if (!sheet.fits(copies)) {
            // Refused before it is drawn: the sheet goes with its file.
            print_wrapped(run.console, entry.isbn_place + std::string(kTooLargeSheet));
            print_line(run.console, kNoSheet);
            return false;
        }
        // After a bad line no sheet will be written: nothing more is drawn.
        if (bad_lines == 0 && copies > 0) sheet.add(number, copies);
        return true;
    }
};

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

// The entries of a text list (its lines, by the header and quantity rules);
// false where the sheet would pass its bounds.
bool fill_from_text(SheetFilling& filling, text::ByteSource& list_bytes) {
    text::Utf16Source decoded(list_bytes);  // a list saved as "Unicode" reads as its text
    text::ListReader list(decoded, text::ListReader::LineEnds::kAny, text::kSheetLineKeptBytes,
                          text::ListReader::Blanks::kSkippedFirst);
    int line_number = 0;
    bool first_line = true;
    text::ListColumns columns;  // a list without a header: the first field
    while (!list.at_end()) {
        const text::ListReader::Line line = list.read_line();
        ++line_number;
        if (text::is_skipped_line(line)) continue;
        if (first_line) {
            first_line = false;
            if (const auto header = text::header_columns(line.text, is_isbn_text)) {
                columns = *header;
                print_wrapped(filling.run.console, header_line(columns, false));
                continue;
            }
        }
        const text::ListFields fields = text::list_fields(line, columns);
        const std::string place = std::string(kSheetLine) + count_text(line_number);
        if (!filling.add({place, place, fields.isbn, fields.quantity, fields.whole, ""})) return false;
    }
    return true;
}

// The same of a spreadsheet file's rows.
bool fill_from_workbook(SheetFilling& filling, WorkbookList& list) {
    if (list.header()) print_wrapped(filling.run.console, header_line(*list.header(), true));
    while (const std::optional<SheetEntry> entry = list.next())
        if (!filling.add(*entry)) return false;
    return true;
}

// The sheet of one list, and how it ended.
int run_one_sheet(Run run, const SheetRequest& request, const std::string& list_path) {
    const std::string output = sheet_output_path(request, list_path);
    run.note_list(list_path);
    run.note_output(output);
    auto list_file = run.files.open_for_reading(list_path);
    bool ended = false;
    std::string head = read_head(*list_file, ended);
    const bool is_workbook = workbook::has_zip_signature(head);
    auto refuse = [&](const std::string& why) {
        print_wrapped(run.console, std::string(kProblemStart) + list_path + ": " + why);
        return kListCut;
    };
    if (!is_workbook && !request.worksheet.empty()) return refuse(std::string(kWorksheetOfText));
    std::optional<WorkbookList> workbook_list;
    try {
        if (is_workbook) workbook_list.emplace(std::move(head), *list_file, request.worksheet);
    } catch (const workbook::WorkbookProblem& problem) {
        return refuse(workbook_problem_text(problem, request.worksheet));
    }
    auto sheet_file = run.files.create(output, host::OutputKind::kSheet);
    label::SheetFile sheet(*sheet_file, request.sheet, request.start - 1, request.marks);
    SheetFilling filling{run, request, sheet};
    try {
        if (workbook_list) {
            if (!fill_from_workbook(filling, *workbook_list)) return kUsage;
        } else {
            text::PrefixedSource list_bytes(head, *list_file, ended);
            if (!fill_from_text(filling, list_bytes)) return kUsage;
        }
    } catch (const workbook::WorkbookProblem& problem) {
        return refuse(workbook_problem_text(problem, request.worksheet));  // the unfinished sheet goes with its file
    }
    const int bad_lines = filling.bad_lines;
    if (bad_lines > kReportedBadLines)
        print_line(run.console, std::string(kMoreStart) + count_text(bad_lines - kReportedBadLines) +
                                    std::string(kMoreBadLines));
    if (bad_lines == 0 && sheet.labels() == 0) print_line(run.console, kEmptySheetList);
    if (bad_lines > 0 || sheet.labels() == 0) {
        print_line(run.console, kNoSheet);
        return kListCut;  // the unfinished sheet goes with its file; an earlier one stays
    }
    sheet.finish();
    list_file.reset();
    print_wrapped(run.console, std::string(kSheetDone) + output + " (" + count_text(sheet.labels()) +
                                   std::string(kLabelWords.for_count(sheet.labels())) + ", " +
                                   count_text(sheet.pages()) + std::string(kPageWords.for_count(sheet.pages())) +
                                   ")");
    return filling.warned ? kWarned : kCompleted;
}

}  // namespace

int run_sheet_mode(Run run, const SheetRequest& request) {
    // A sheet to the standard output keeps it to itself.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    if (const std::string problem = sheet_request_problem(request, run.files); !problem.empty())
        return show_wrong_usage(run, problem);
    bool warned = false;
    for (const std::string& list : request.lists) {
        const int status = run_one_sheet(run, request, list);
        if (status != kCompleted && status != kWarned) return status;
        warned |= status == kWarned;
    }
    return warned ? kWarned : kCompleted;
}

}  // namespace driver
