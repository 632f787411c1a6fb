#include "cli/sheet_mode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cli/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "cli/label_job.h"
#include "jobs/label_texts.h"
#include "cli/list_advice.h"
#include "cli/not_valid_report.h"
#include "printing/print_pages.h"
#include "printing/print_step.h"
#include "printing/printer_mode.h"
#include "jobs/png_font.h"
#include "jobs/sheet_list.h"
#include "jobs/workbook_list.h"
#include "symbol/add_on.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "document/sheet_file.h"
#include "document/sheet_preview.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/workbook_problem.h"

namespace driver {
namespace {

std::string count_text(long value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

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

// A list's rows into its sheet, each label with its texts from `with`'s
// columns (--with), and how it ended. `unprintable_told`: whether the run
// has warned of characters shown as "?" (once a run).
int fill_sheet(Run run, const SheetRequest& request, SheetList& list, const TextColumns& with, label::SheetFile& sheet,
               bool& unprintable_told) {
    int bad_lines = 0;
    bool warned = false;
    // A console line comes after the pages drawn before it are in the file
    // (label::SheetFile::settle), as when each page went there once complete:
    // a failure of theirs is reported in its place.
    auto say = [&](const std::string& line) {
        sheet.settle();
        print_wrapped(run.console, line);
    };
    auto report_bad_line = [&](const std::string& where, const std::string& what) {
        if (++bad_lines <= kReportedBadLines) say(where + what);
    };
    while (std::optional<SheetList::Line> line = list.next(run.console)) {
        const text::ListRow* const row = &line->row;
        const std::string& isbn_place = line->isbn_place;
        const std::string& quantity_place = line->quantity_place;
        const text::ListColumns& columns = list.columns();
        const bool workbook = list.workbook();
        if (row->quote_line != 0) {
            warned = true;
            say(std::string(kWarning) + std::string(kSheetLine) + text::decimal_text(row->quote_line) +
                (row->quote_unclosed ? std::string(kQuoteUnclosed)
                                     : std::string(kQuoteLines) + text::decimal_text(row->quoted_lines) +
                                           std::string(kQuoteLinesEnd)));
        }
        if (columns.isbn < row->faults.size() && !row->faults[columns.isbn].empty()) {
            report_bad_line(isbn_place, row->faults[columns.isbn]);
            continue;
        }
        const text::ListFields& fields = line->fields;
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
            fields.whole && !misfit.add_on.empty() && !is_sheet_isbn_text(split.number) && is_sheet_isbn_text(misfit.number)) {
            report_bad_line(isbn_place, ": " + bad_add_on(misfit.add_on));
            continue;
        }
        if (!fields.whole || !is_sheet_isbn_text(split.number)) {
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
            say(std::string(kWarning) + isbn_place + ": " + not_valid_report(number.isbn_text, number));
        }
        if (!sheet.holds(number)) {
            report_bad_line(isbn_place, std::string(kNoRoomForAddOn) + text::shown_text(fields.isbn));
            continue;
        }
        const int copies = *quantity * request.copies;
        if (!sheet.fits(copies)) {
            // Refused before it is drawn: the sheet goes with its file.
            say(isbn_place + std::string(kTooLargeSheet));
            print_line(run.console, kNoSheet);
            return kUsage;
        }
        // After a bad line no sheet will be written: nothing more is drawn.
        if (bad_lines == 0 && copies > 0) {
            if (request.with.empty()) {
                sheet.add(number, copies);
                continue;
            }
            const LineTexts texts = line_texts(*row, with);
            const auto warn = [&](std::size_t column, std::string_view what, const std::string& text) {
                warned = true;
                say(std::string(kWarning) + list.place(row->line, column) + std::string(what) + text::shown_text(text));
            };
            if (texts.bad_price) warn(texts.not_a_price_column, kNotAPrice, texts.not_a_price);
            if (!texts.unprintable.empty() && !unprintable_told) {
                unprintable_told = true;
                warn(texts.unprintable_column, kUnprintable, texts.unprintable);
            }
            sheet.add(number, copies, texts.lines);
        }
    }
    sheet.settle();
    if (const std::optional<std::string>& header = list.unknown_header()) {
        report_bad_line(*header, unknown_header_report());
        print_line(run.console, kNoSheet);
        return kListCut;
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

// A preview's images, written as their pages are complete and put in
// place only once the sheet is: a sheet not written leaves none.
struct PreviewImages {
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<host::OutputFile>> files;
};

// The sheet of one list, and how it ended; its preview with `font`, where
// one is asked for.
int run_one_sheet(Run run, const SheetRequest& request, const label::SheetMarks& marks, const std::string& list_path,
                  const std::shared_ptr<const label::RasterFont>& font, bool& unprintable_told) {
    const std::string output = sheet_output_path(request, list_path);
    run.note_list(list_path);
    run.note_output(output);
    auto list_file = run.files.open_for_reading(list_path);
    // A spreadsheet file refused whole: one line, nothing written.
    auto refuse = [&](const std::string& why) {
        print_wrapped(run.console, std::string(kProblemStart) + list_path + ": " + why);
        return kListCut;
    };
    try {
        SheetListFile list_rows(*list_file, request.worksheet);
        if (!list_rows.is_workbook() && !request.worksheet.empty()) return refuse(std::string(kWorksheetOfText));
        SheetList list(list_rows.rows(), list_rows.is_workbook());
        PreviewImages preview;
        auto sheet_file = run.files.create(output, host::OutputKind::kSheet);
        // With text lines the columns are known once the first row has told
        // them (a number may name a price's), before anything is drawn.
        TextColumns with;
        with.kinds = asked_kinds(request.with);
        if (!request.with.empty()) {
            const SheetList::Line* const first = list.peek(run.console);
            const std::optional<text::ListRow>& header = list.header();
            if (header || first) {
                ColumnChoice choice = choose_text_columns(request.with, header ? &*header : nullptr,
                                                          header ? *header : first->row);
                if (choice.problem.empty()) choice.problem = template_problem(request.sheet, choice.columns.kinds);
                if (!choice.problem.empty()) {
                    print_wrapped(run.console, std::string(kProblemStart) + choice.problem);
                    print_line(run.console, kNoSheet);
                    return kUsage;
                }
                with = std::move(choice.columns);
                print_wrapped(run.console, texts_line(with));
            }
        }
        label::SheetFile sheet(*sheet_file, request.sheet, request.start - 1, marks, with.kinds);
        // A printer that is sent pixels draws every page from its drawing.
        const bool keep_pages = request.printer.print && printing_pages(run);
        std::vector<label::PageDrawing> kept_pages;
        if (font != nullptr) {
            const int last = keep_pages ? static_cast<int>(label::kMostSheetPages) : request.preview_pages;
            sheet.draw_pages(1, last, [&](int page, const label::PageDrawing& drawing) {
                if (keep_pages) kept_pages.push_back(drawing);
                if (page > request.preview_pages) return;
                const std::string& path = preview.paths.emplace_back(preview_path(output, page));
                run.note_output(path);
                auto& file = preview.files.emplace_back(run.files.create(path, host::OutputKind::kSheet));
                file->write(label::page_png(drawing, *font, request.preview_dpi));
                run.note_output(output);
            });
        }
        int status = kCompleted;
        try {
            status = fill_sheet(run, request, list, with, sheet, unprintable_told);
        } catch (...) {
            sheet.settle();  // the pages before it went to the file first: a failure of theirs comes first
            throw;
        }
        if (status != kCompleted && status != kWarned) return status;
        sheet.finish();
        list_file.reset();
        print_wrapped(run.console, std::string(kSheetDone) + output + " (" + count_text(sheet.labels()) +
                                       std::string(kLabelWords.for_count(sheet.labels())) + ", " +
                                       count_text(sheet.pages()) + std::string(kPageWords.for_count(sheet.pages())) +
                                       ")");
        // The sheet is in place and named: a preview that fails now is reported as its own.
        for (std::size_t i = 0; i < preview.files.size(); ++i) {
            run.note_output(preview.paths[i]);
            preview.files[i]->finish();
        }
        if (!preview.paths.empty()) {
            const auto images = static_cast<long>(preview.paths.size());
            print_wrapped(run.console, std::string(kPreviewDone) + preview.paths.front() + " (" + count_text(images) +
                                           std::string(kPageWords.for_count(images)) + ")");
        }
        if (request.printer.print) {
            const label::SheetTemplate& paper = request.sheet;
            host::PrintPages pages;
            if (keep_pages) pages = sheet_print_pages(std::move(kept_pages), font);
            if (const int printed = print_document(run, request.printer, output, paper.paper, paper.paper_width,
                                                   paper.paper_height, std::move(pages));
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
    // The preview's font, found before anything is written.
    std::shared_ptr<const label::RasterFont> font;
    if (request.preview_pages > 0 || (request.printer.print && printing_pages(run))) {
        if (auto found = find_png_font(run)) font = std::make_shared<const label::RasterFont>(std::move(*found));
        if (!font) {
            const std::string_view why = request.preview_pages > 0 ? kNoFont : kNoPrintFont;
            print_wrapped(run.console, std::string(kProblemStart) + std::string(why));
            print_line(run.console, kNoSheet);
            return kUsage;
        }
    }
    bool warned = false;
    bool unprintable_told = false;
    for (const std::string& list : request.lists) {
        const int status = run_one_sheet(run, request, marks, list, font, unprintable_told);
        if (status != kCompleted && status != kWarned) return status;
        warned |= status == kWarned;
    }
    return warned ? kWarned : kCompleted;
}

}  // namespace driver
