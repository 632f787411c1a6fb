/*
 * Runs the sheet jobs of a command line: checks the request once, corrects the marks for the
 * printer, finds a preview font where one is needed, then makes a sheet for each list in turn. For
 * each list run_one_sheet opens the file, gives its rows to run_sheet_job and turns the outcome
 * into closing lines and a status. During the job ConsoleSink prints what it is told and shares
 * the list's file handle with run_one_sheet, so that it can close the list early. A status other
 * than kCompleted or kWarned stops the run before the next list.
 */
#include "cli/sheet_mode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "cli/sheet_words.h"
#include "jobs/png_font.h"
#include "jobs/sheet_job.h"
#include "printing/print_step.h"
#include "printing/printer_mode.h"
#include "document/sheet_file.h"
#include "text/number_text.h"
#include "workbook/workbook_problem.h"

namespace driver {
namespace {

// Expects a count of zero or more: the cast would turn -1 into 18446744073709551615.
std::string count_text(long value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

// The console's front door of a sheet job: each thing the job tells is
// printed as it is told, in the job's order, so a file's failure comes in
// its place among them.
class ConsoleSink final : public SheetJobSink {
public:
    // Holds a reference to the caller's pointer, not the file: sheet_written empties that very
    // pointer, so it must outlive the sink.
    ConsoleSink(Run run, std::unique_ptr<host::InputFile>& list_file) : run_(run), list_file_(list_file) {}

    void header(const ListHeader& header) override { print_wrapped(run_.console, header_words(header)); }
    void text_columns(const TextColumns& columns) override { print_wrapped(run_.console, text_columns_words(columns)); }
    // The warning comes before the test for taken rows, because a row can be both warned about and
    // taken; such a row gets its warning and no refusal.
    void verdict(const RowVerdict& verdict) override {
        if (verdict.warned) print_wrapped(run_.console, not_valid_warning(verdict));
        if (is_taken(verdict.kind)) return;
        // Printed outside the cap and left out of bad_rows_, so the reason the sheet stopped is
        // told even after more than kReportedBadLines bad rows.
        if (verdict.kind == RowVerdictKind::kTooManyLabels) {
            print_wrapped(run_.console, refusal_words(verdict));
            return;
        }
        // Counts on past the cap but prints no more; run_one_sheet tells the number of the rest
        // from the job's own count.
        if (++bad_rows_ <= kReportedBadLines) print_wrapped(run_.console, refusal_words(verdict));
    }
    void warning(const SheetWarning& warning) override { print_wrapped(run_.console, text_warning_words(warning)); }
    void writing(const std::string& path) override { run_.note_output(path); }
    void sheet_written(long labels, int pages) override {
        // Closes the list before the done line is printed. The rows in run_one_sheet were made
        // from this file, so no row may be read after this point.
        list_file_.reset();
        print_wrapped(run_.console, std::string(kSheetDone) + output + " (" + count_text(labels) +
                                        std::string(kLabelWords.for_count(labels)) + ", " + count_text(pages) +
                                        std::string(kPageWords.for_count(pages)) + ")");
    }

    void previews_stale(const std::vector<std::string>& paths) override {
        std::string line = std::string(kProblemStart) + std::string(kStalePreviews);
        for (std::size_t i = 0; i < paths.size(); ++i) line += (i > 0 ? ", " : "") + paths[i];
        print_wrapped(run_.console, line);
    }

    // Set by run_one_sheet before the job starts, since sheet_written is told the counts but not
    // the path.
    std::string output;

private:
    Run run_;
    std::unique_ptr<host::InputFile>& list_file_;
    // Starts at 0 for each list, as each has a sink of its own.
    long bad_rows_ = 0;
};

// The job's request from the command line's.
SheetJobRequest job_request(const SheetRequest& request, const label::SheetMarks& marks, const label::RasterFont* font) {
    SheetJobRequest job;
    job.sheet = request.sheet;
    job.start = request.start;
    job.copies = request.copies;
    job.marks = marks;
    job.allow_invalid = request.allow_invalid;
    job.with = request.with;
    job.worksheet = request.worksheet;
    // Pages are asked for only together with a font to draw them; run_sheet_mode passes null when
    // the request has no preview.
    job.preview_pages = font != nullptr ? request.preview_pages : 0;
    job.preview_dpi = request.preview_dpi;
    // Borrowed: the font stays in run_sheet_mode, which keeps it until the last list is done.
    job.font = font;
    return job;
}

// The sheet of one list, and how it ended; its preview with `font`, where
// one is asked for.
int run_one_sheet(Run run, const SheetRequest& request, const label::SheetMarks& marks, const std::string& list_path,
                  const label::RasterFont* font, bool& unprintable_told) {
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
        ListFileRows rows(*list_file, request.worksheet);
        // Known only once the file has been looked at: a text list has no sheets to choose from,
        // so a worksheet name given with one is refused. An empty name passes for both sorts of
        // list.
        if (!rows.is_workbook() && !request.worksheet.empty()) return refuse(std::string(kWorksheetOfText));
        ConsoleSink sink(run, list_file);
        sink.output = output;
        // The unprintable_told flag belongs to run_sheet_mode, so what the job sets in it for one
        // list still holds for the next.
        const SheetJobResult result =
            run_sheet_job(job_request(request, marks, font), rows, run.files, output, sink, &unprintable_told);
        using Outcome = SheetJobResult::Outcome;
        switch (result.outcome) {
        case Outcome::kColumnsRefused:
            // Two refusals share this outcome. With no lines, a --with column could not be had;
            // with lines, template_problem words why the cells do not suit those kinds of line.
            print_wrapped(run.console, std::string(kProblemStart) +
                                           (result.lines.empty() ? column_problem_words(result.column_problem)
                                                                 : template_problem(request.sheet, result.lines)));
            print_line(run.console, kNoSheet);
            return kUsage;
        case Outcome::kTooManyLabels:
        case Outcome::kValuesRefused:  // the options refuse every such value first, in their own words
            print_line(run.console, kNoSheet);
            return kUsage;
        case Outcome::kUnknownHeader: print_line(run.console, kNoSheet); return kListCut;
        case Outcome::kBadRows:
        case Outcome::kEmpty:
            // The sink has printed the first kReportedBadLines refusals, so just the remainder is
            // counted here: five rows over the cap give 5, and a number exactly at the cap gives
            // no line.
            if (result.bad_rows > kReportedBadLines)
                print_line(run.console, std::string(kMoreStart) + count_text(result.bad_rows - kReportedBadLines) +
                                            std::string(kMoreBadLines));
            if (result.outcome == Outcome::kEmpty) print_line(run.console, kEmptySheetList);
            print_line(run.console, kNoSheet);
            return kListCut;  // the unfinished sheet goes with its file; an earlier one stays
        case Outcome::kWritten: break;
        }
        // Only a written sheet gets this far. The line names the first image and counts them all,
        // so three images show one path and 3.
        if (!result.previews.empty()) {
            const auto images = static_cast<long>(result.previews.size());
            print_wrapped(run.console, std::string(kPreviewDone) + result.previews.front() + " (" + count_text(images) +
                                           std::string(kPageWords.for_count(images)) + ")");
        }
        // Printing needs the finished file, so it comes last. A print status other than kCompleted
        // is returned in place of kWarned.
        if (request.printer.print) {
            const label::SheetTemplate& paper = request.sheet;
            if (const int printed = print_document(run, request.printer, output, paper.paper, paper.paper_width,
                                                   paper.paper_height);
                printed != kCompleted)
                return printed;
        }
        return result.warned ? kWarned : kCompleted;
    } catch (const workbook::WorkbookProblem& problem) {
        // Also after rows were read (a damaged part is known at its end):
        // the unfinished sheet has gone with its file.
        return refuse(workbook_problem_text(problem, request.worksheet));
    }
}

}  // namespace

// The standard output is set aside first because the request check can already print a line, which
// would otherwise land in the sheet's own output.
int run_sheet_mode(Run run, const SheetRequest& request) {
    // A sheet to the standard output keeps it to itself.
    if (!request.output.empty() && run.files.is_standard_output(request.output))
        run.console.keep_standard_output_free();
    if (const std::string problem = sheet_request_problem(request, run.files); !problem.empty())
        return show_wrong_usage(run, problem,
                                request.sheet.paper == label::kRollPaper ? Options::Usage::kRoll : Options::Usage::kSheet);
    // A copy, since the request is const; the correction goes in once, before the loop, and serves
    // all the lists alike.
    label::SheetMarks marks = request.marks;
    if (const int status = apply_printer_correction(run, request.printer, marks); status != kCompleted) return status;
    // The preview's font, found before anything is written.
    std::optional<label::RasterFont> font;
    if (request.preview_pages > 0) {
        font = find_png_font(run.files, run.in_use ? &run.in_use->list : nullptr);
        if (!font) {
            print_wrapped(run.console, std::string(kProblemStart) + std::string(kNoFont));
            print_line(run.console, kNoSheet);
            return kUsage;
        }
    }
    // Kept across the lists, so that a later list without warnings does not hide an earlier one:
    // kWarned then kCompleted ends as kWarned.
    bool warned = false;
    bool unprintable_told = false;
    for (const std::string& list : request.lists) {
        const int status = run_one_sheet(run, request, marks, list, font ? &*font : nullptr, unprintable_told);
        // If the second of three lists ends with kListCut, the third is not opened and kListCut is
        // returned, even where the first had ended with kWarned.
        if (status != kCompleted && status != kWarned) return status;
        warned |= status == kWarned;
    }
    return warned ? kWarned : kCompleted;
}

}  // namespace driver
