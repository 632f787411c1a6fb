/*
 * Carries out the page's requests by running the sheet, cover and calibration jobs and gathering
 * each result as a PageRun: a status, the lines to show and the document's bytes. Settings are
 * checked first, then a job writes into a host::MemoryFiles that reads installed data through
 * `installed`; the host's disk is written only for a print, through PuttingInPlace, or for a saved
 * correction. The sheet's run and PageRowJudge build their rows with the same sheet_row_of, so
 * both judge the same text, quantity and cells. The runs turn host errors and exhausted memory
 * into a status and a line.
 */
#include "page/page_jobs.h"

#include <algorithm>
#include <memory>
#include <new>

#include "host/console_lines.h"
#include "host/memory_files.h"
#include "jobs/calibration_job.h"
#include "jobs/png_font.h"
#include "jobs/sheet_values.h"
#include "jobs/sheet_list.h"
#include "number/ean13_number.h"
#include "page/page_words.h"
#include "printing/print_pages.h"
#include "printing/print_step.h"
#include "printing/print_texts.h"
#include "printing/printer_mode.h"
#include "render/symbol_drawing.h"
#include "symbol/add_on.h"
#include "text/decimal_values.h"
#include "text/number_text.h"
#include "workbook/workbook_problem.h"

namespace driver {
namespace {

// The name a page's sheet is given, as the command line names the sheet
// of a list "lista.csv": the file a print leaves in the current folder.
constexpr std::string_view kSheetName = "lista-etiquetas.pdf";

// The printers of a page's run: each job's document, made in memory, is
// put in place on the host's disk under the path the run gave it (so the
// print step's lines name it truly), then handed to the host's printers.
class PuttingInPlace final : public host::Printers {
public:
    // Holds references to the run's files and to the print request, so both must outlive this
    // object; print_made builds it on the stack for a single print_document call.
    PuttingInPlace(const host::MemoryFiles& made, const PagePrint& print, host::OutputKind kind)
        : made_(made), print_(print), kind_(kind) {}
    // The order matters: the file is created, written and finished on the host's disk before a
    // printer is asked, so the document stays in the folder even where printing is unsupported.
    // `job.path` must name a file the run made in memory, since `at` throws for a name it does not
    // hold.
    host::PrintOutcome print(const host::PrintJob& job) override {
        const auto file = print_.disk->create(job.path, kind_);
        file->write(made_.files.at(job.path));
        file->finish();
        if (print_.printers == nullptr) return {host::PrintOutcome::Kind::kUnsupported, 0, job.printer, {}};
        return print_.printers->print(job);
    }
    bool draws_pages() const override { return print_.printers != nullptr && print_.printers->draws_pages(); }

private:
    const host::MemoryFiles& made_;
    const PagePrint& print_;
    host::OutputKind kind_;
};

// The document at `path` printed as --print prints it; its lines added to the run's.
void print_made(PageRun& run, host::MemoryFiles& files, const PagePrint& print, const PrinterUse& use,
                const std::string& path, host::OutputKind kind, const std::string& paper, double width, double height,
                host::PrintPages pages = {}) {
    // The print step talks to a console of its own. Its lines are added to the run's once it has
    // ended, also where a refused link cut it short, so they follow those of the job.
    host::LineConsole console;
    PuttingInPlace printers(files, print, kind);
    int status = kCompleted;
    try {
        status = print_document(Run{console, files, nullptr, &printers}, use, path, paper, width, height,
                                std::move(pages));
    } catch (const host::RefusedLink& refused) {
        // Where the PDF would go is another user's link: nothing written, nothing sent.
        print_wrapped(console, std::string(kProblemStart) + std::string(kRefusedLink) + refused.link);
        status = kPageFailed;
    }
    run.lines.insert(run.lines.end(), console.lines.begin(), console.lines.end());
    // A print that went well leaves the run's status alone, so a sheet made with warnings stays
    // kPageWarned; only a failure replaces it.
    if (status != kCompleted) run.status = status;
}

// What the page hears of a sheet job: every verdict and warning kept, the
// page's messages for those it shows.
class PageSink final : public SheetJobSink {
public:
    explicit PageSink(PageRun& run) : run_(run) {}
    void header(const ListHeader& header) override { run_.lines.push_back(page_header_line(header)); }
    // For one row the warning line comes before the refusal line. Refusals are listed up to
    // kPageListedRefusals, and page_sheet_run sums up the rest. The kTooManyLabels test stands
    // first so that such a verdict is shown past the limit and takes up no place in the count. The
    // verdict is kept whether or not a line was shown.
    void verdict(const RowVerdict& verdict) override {
        if (verdict.warned) run_.lines.push_back(page_not_valid_line(verdict));
        if (!is_taken(verdict.kind) &&
            (verdict.kind == RowVerdictKind::kTooManyLabels || ++refused_ <= kPageListedRefusals))
            run_.lines.push_back(page_refusal_line(verdict));
        run_.verdicts.push_back(verdict);
    }
    void warning(const SheetWarning& warning) override {
        run_.lines.push_back(page_warning_line(warning));
        run_.warnings.push_back(warning);
    }
    void sheet_written(long labels, int pages) override {
        run_.lines.push_back(page_sheet_done(std::string(kSheetName), labels, pages));
    }

private:
    PageRun& run_;
    long refused_ = 0;
};

// Packs one line and a status into a run. It serves a good end too: page_save_correction passes
// kPageDone through it.
PageRun refused(std::string line, int status) {
    PageRun run;
    run.status = status;
    run.lines.push_back(std::move(line));
    return run;
}

// Whether a print goes to printers that are sent pixels (Windows'), whose
// pages are drawn with the PNG pages' font.
bool prints_pages(const PagePrint* print) {
    return print != nullptr && print->printers != nullptr && print->printers->draws_pages();
}
// That font, or none after the page's refusal in `run`.
std::shared_ptr<const label::RasterFont> print_font(host::MemoryFiles& files, PageRun& run, std::string_view not_made) {
    // On failure the whole of `run` is replaced, lines gathered so far included, and callers
    // return it as soon as they see the null pointer.
    if (auto found = find_png_font(files)) return std::make_shared<const label::RasterFont>(std::move(*found));
    run = refused(std::string(kPageProblemStart) + "no hay fuente para imprimir las páginas", kPageUsage);
    run.lines.emplace_back(not_made);
    return nullptr;
}

// A run that met a file of the host it could not read or write: where it
// was the run's document, `name` (of `kind`), put on the host's disk for a
// print, that file named; and why.
PageRun failed(const host::HostError& error, const std::string& name, host::OutputKind kind) {
    // The error's location is compared with the span from kCreate to kPlace of this kind, which
    // relies on host::location_of keeping a kind's steps in that order. Inside the span the run's
    // own document failed and is named; outside it another file did, and only the reason is told.
    const bool own = error.location >= host::location_of(kind, host::OutputStep::kCreate) &&
                     error.location <= host::location_of(kind, host::OutputStep::kPlace);
    return refused(own ? page_not_written(name, error.number) : page_file_failed(error.number), kPageFailed);
}
// One that ran out of memory: no file to blame.
PageRun out_of_memory() { return refused(std::string(kPageProblemStart) + page_file_problem(host::kOutOfMemory), kPageFailed); }

// The text as typed wins over the number, so a blank reaches the judge as a blank and not as a
// count. With an empty quantity_text and quantity 3 the result is empty; with no quantity_text at
// all it is "3".
std::string quantity_of(const PageRow& row) {
    if (row.quantity_text) return *row.quantity_text;
    return std::to_string(row.quantity);  // a negative one is refused as its text
}

// A page's row as the sheet's job takes it, with its list row's cells where it has them.
SheetRow sheet_row_of(const PageRow& row, std::uint64_t index) {
    SheetRow out = page_row(index, row.text, quantity_of(row));
    if (row.fields) out.row.fields = *row.fields;
    return out;
}

// The kinds of the lines asked for, before any row is read: the header's
// where there is one and it has those columns, else as the names ask.
std::vector<label::LineKind> line_kinds(const PageSheet& request) {
    // The header is passed both as header and as first row, as in page_text_columns. A choice that
    // fails is not reported here: the kinds then come from the names alone, and page_text_columns
    // is what refuses the request.
    if (request.with.empty()) return {};
    if (request.header) {
        text::ListRow header;
        header.fields = *request.header;
        ColumnChoice choice = choose_text_columns(request.with, &header, header);
        if (choice.problem.kind == ColumnProblem::Kind::kNone) return std::move(choice.columns.kinds);
    }
    return asked_kinds(request.with);
}

// Rows have to be judged even while the settings are wrong, so a setting the sheet's run would
// refuse is replaced by a neutral one: copies out of range count as 1, and text lines that are
// refused count as none.
RowRules rules_of(const PageSheet& request, const label::TemplateCatalogue* catalogue) {
    // A sheet refused whole refuses no row of its own: the built-in rules' room then.
    const std::optional<label::SheetTemplate> sheet = page_sheet_template(request.sheet, catalogue);
    const int copies = copies_in_range(request.copies) ? request.copies : 1;
    if (!sheet) return RowRules{request.allow_invalid, copies, true, true};
    const PageTextColumns columns = page_text_columns(request, *sheet);
    const std::vector<label::LineKind> kinds = columns.refused() ? std::vector<label::LineKind>{} : line_kinds(request);
    return row_rules(*sheet, kinds, request.allow_invalid, copies);
}

// The request's job, or the line and status that refuse it.
struct SheetJobChoice {
    std::optional<SheetJobRequest> job;
    PageRun refusal;
};
// The first check that fails is the only one told, in this order: template, the correction's
// printer name, the print's printer name, text lines, start and other values, saved correction. A
// null `print` skips the check of its printer, and a null `installed` leaves the marks without a
// correction.
SheetJobChoice sheet_job_of(const PageSheet& request, host::FileSystem* installed,
                            const label::TemplateCatalogue* catalogue, const PagePrint* print) {
    SheetJobChoice choice;
    std::string why;
    const std::optional<label::SheetTemplate> sheet = page_sheet_template(request.sheet, catalogue, &why);
    if (!sheet) {
        choice.refusal = refused(why, kPageUsage);
        return choice;
    }
    if (!request.printer.empty() && !is_printer_name(request.printer)) {
        choice.refusal = refused(page_bad_printer_name(request.printer), kPageUsage);
        return choice;
    }
    if (print != nullptr && !print->printer.empty() && !is_printer_name(print->printer)) {
        choice.refusal = refused(page_bad_printer_name(print->printer), kPageUsage);
        return choice;
    }
    // Text lines the list cannot give, or more than a label carries, or
    // that its cells cannot hold, refused before anything is made.
    if (const PageTextColumns columns = page_text_columns(request, *sheet); columns.refused()) {
        choice.refusal = refused(page_text_columns_refused(columns, *sheet), kPageUsage);
        return choice;
    }
    SheetJobRequest job;
    job.sheet = *sheet;
    job.with = request.with;
    job.start = sheet->paper == label::kRollPaper && request.start == 1 ? 1 : request.start;
    job.copies = request.copies;
    job.marks = request.marks;
    job.allow_invalid = request.allow_invalid;
    // The controls' values as the options check them, before the printer's
    // correction is added to the marks.
    if (sheet->paper == label::kRollPaper && request.start != 1) {
        // Roll paper takes start 1 alone: a request with start 2 ends here as a refused start,
        // before the general check of the values.
        choice.refusal = refused(page_value_refused(SheetValue::kStart), kPageUsage);
        return choice;
    }
    if (const SheetValue value = sheet_values_problem(job); value != SheetValue::kNone) {
        choice.refusal = refused(page_value_refused(value), kPageUsage);
        return choice;
    }
    if (installed != nullptr) {
        // The correction changes job.marks in place, and request.marks stays as the page sent it.
        // The console's lines are used only where this step fails: they then become the refusal's
        // lines, under the step's own status.
        host::MemoryFiles files;
        files.installed = installed;
        host::LineConsole console;
        PrinterUse use;
        use.name = request.printer;
        if (const int status = apply_printer_correction(Run{console, files}, use, job.marks); status != kCompleted) {
            choice.refusal.status = status;
            choice.refusal.lines = std::move(console.lines);
            return choice;
        }
    }
    choice.job = std::move(job);
    return choice;
}

}  // namespace

// Each row's position in the vector goes with it as its index, so leaving out or reordering rows
// here would shift the places that verdicts name.
std::vector<SheetRow> page_rows(const std::vector<PageRow>& rows) {
    std::vector<SheetRow> sheet_rows;
    sheet_rows.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) sheet_rows.push_back(sheet_row_of(rows[i], i));
    return sheet_rows;
}

// Tells whether the text lines asked for can be had, stopping at the first obstacle: the names
// themselves, then the columns, then the room on the label. No names at all is no obstacle, and
// the result is then left as it was constructed.
PageTextColumns page_text_columns(const PageSheet& request, const label::SheetTemplate& sheet) {
    PageTextColumns out;
    if (request.with.empty()) return out;
    if (request.with.size() > static_cast<std::size_t>(label::kMostLabelLines) ||
        std::any_of(request.with.begin(), request.with.end(), [](const std::string& name) { return name.empty(); })) {
        out.too_many = true;
        return out;
    }
    text::ListRow header;
    if (request.header) header.fields = *request.header;
    if (request.header || !request.rows.empty()) {
        // Names are matched against the header where the list has one, else against the cells of
        // its first row. The null header pointer tells choose_text_columns that this first row is
        // data and not names.
        const text::ListRow first = request.header ? header : sheet_row_of(request.rows.front(), 0).row;
        out.choice = choose_text_columns(request.with, request.header ? &header : nullptr, first);
        if (out.choice.problem.kind != ColumnProblem::Kind::kNone) return out;
    } else {
        out.choice.columns.kinds = asked_kinds(request.with);  // no row yet: as the names ask
    }
    // Reached only once the kinds of the lines are settled, because the room needed depends on
    // them: a template that passes with no lines may fail with two.
    out.too_small = label::sheet_template_problem(sheet, out.choice.columns.kinds) != label::SheetProblem::kNone;
    return out;
}

// Call it only where columns.refused() holds. The two flags are tested before the column problem
// because too_small is set only when that problem is kNone, so asking for the problem's words
// first would explain nothing.
std::string page_text_columns_refused(const PageTextColumns& columns, const label::SheetTemplate& sheet) {
    if (columns.too_many) return std::string(kPageTooManyLines);
    if (columns.too_small) return page_lines_too_small(sheet.name, sheet, columns.choice.columns.kinds);
    return page_columns_refused(columns.choice.problem);
}

// Built-in templates win over the catalogue, which is not asked at all for an ambiguous name. A
// catalogue entry whose shape is neither rectangular nor continuous is told as unknown. `why` may
// be null, and is written only where no template is returned.
std::optional<label::SheetTemplate> page_sheet_template(const std::string& name, const label::TemplateCatalogue* catalogue,
                                                        std::string* why) {
    std::optional<label::SheetTemplate> sheet = label::sheet_template(name);
    if (!sheet && catalogue != nullptr && !label::ambiguous_template(name))
        if (const label::TemplateEntry* entry = catalogue->find(name);
            entry != nullptr &&
            (entry->shape == label::LabelShape::kRectangle || entry->shape == label::LabelShape::kContinuous))
            sheet = entry->sheet;
    if (!sheet) {
        if (why != nullptr) *why = page_unknown_template(name);
        return std::nullopt;
    }
    // One side above kMostRollSideMm is enough to refuse a roll, while a side of exactly that
    // length passes. sheet_template_problem is asked here without text lines; page_text_columns
    // asks again with them.
    const bool too_large = sheet->paper == label::kRollPaper &&
                           (sheet->paper_width > kMostRollSideMm || sheet->paper_height > kMostRollSideMm);
    if (too_large || label::sheet_template_problem(*sheet) != label::SheetProblem::kNone) {
        if (why != nullptr) *why = page_template_refused(name);
        return std::nullopt;
    }
    return sheet;
}

// Settles the job, feeds it the rows from memory, lets PageSink gather lines and verdicts, and
// maps the job's outcome to a page status. With a null `print` the document is only made;
// otherwise it is printed too, and it is still returned where the print step ends with a failed
// status.
PageRun page_sheet_run(const PageSheet& request, host::FileSystem* installed, const label::TemplateCatalogue* catalogue,
                       const PagePrint* print) {
    try {
        SheetJobChoice choice = sheet_job_of(request, installed, catalogue, print);
        if (!choice.job) return choice.refusal;
        SheetJobRequest& job = *choice.job;
        PageRun run;
        std::optional<text::ListRow> header;
        if (request.header) header.emplace().fields = *request.header;
        MemoryRowSource rows(page_rows(request.rows), std::move(header));
        host::MemoryFiles files;
        files.installed = installed;
        // A printer that is sent pixels draws every page from its drawing.
        std::shared_ptr<const label::RasterFont> font;
        // The job fills this through a bare pointer, so it has to outlive run_sheet_job; the pages
        // are moved out for the printer only after that call has returned.
        std::vector<label::PageDrawing> kept_pages;
        if (prints_pages(print)) {
            if (!(font = print_font(files, run, kPageNoSheet))) return run;
            job.kept_pages = &kept_pages;
        }
        PageSink sink(run);
        const std::string output(kSheetName);
        const SheetJobResult result = run_sheet_job(job, rows, files, output, sink);
        run.labels = result.labels;
        run.pages = result.pages;
        using Outcome = SheetJobResult::Outcome;
        switch (result.outcome) {
        case Outcome::kWritten: break;
        // A refused value adds its line and then shares the ending of kTooManyLabels, which adds
        // only the closing line that no sheet was made.
        case Outcome::kValuesRefused:
            run.lines.push_back(page_value_refused(result.value));
            [[fallthrough]];
        case Outcome::kTooManyLabels:
            run.status = kPageUsage;
            run.lines.emplace_back(kPageNoSheet);
            return run;
        case Outcome::kColumnsRefused:
            // Checked before the job (sheet_job_of), against the rows sent: the job's own say.
            run.lines.push_back(result.lines.empty() ? page_columns_refused(result.column_problem)
                                                     : page_lines_too_small(job.sheet.name, job.sheet, result.lines));
            run.lines.emplace_back(kPageNoSheet);
            run.status = kPageUsage;
            return run;
        case Outcome::kUnknownHeader:
        case Outcome::kBadRows:
        case Outcome::kEmpty:
            // PageSink has listed the refusals up to the limit, so only the excess is told here.
            // If the limit were 10, 13 bad rows would give ten lines of their own and one line for
            // the other 3.
            if (result.bad_rows > kPageListedRefusals) run.lines.push_back(page_more_refused(result.bad_rows - kPageListedRefusals));
            if (result.outcome == Outcome::kEmpty) run.lines.emplace_back(kPageEmptyList);
            run.lines.emplace_back(kPageNoSheet);
            run.status = kPageRefused;
            return run;
        }
        // Set before printing, because print_made overwrites the status only when the print fails;
        // set afterwards, it would hide that failure.
        run.status = result.warned ? kPageWarned : kPageDone;
        if (print != nullptr) {
            PrinterUse use;
            use.name = request.printer;
            use.print = true;
            use.print_to = print->printer;
            host::PrintPages pages;
            if (font) pages = sheet_print_pages(std::move(kept_pages), font);
            print_made(run, files, *print, use, output, host::OutputKind::kSheet, job.sheet.paper, job.sheet.paper_width,
                       job.sheet.paper_height, std::move(pages));
        }
        // The bytes are moved out last, since PuttingInPlace reads them from the same map while
        // printing.
        run.document = std::move(files.files.at(output));
        return run;
    } catch (const host::HostError& error) {
        return failed(error, std::string(kSheetName), host::OutputKind::kSheet);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

// Works on a copy of the marks and gives it back only where the correction was applied completely.
// After a refusal or a host error the request's own marks are returned, whatever the attempt did
// to the copy. A malformed printer name is not looked up.
label::SheetMarks page_marks(const PageSheet& request, host::FileSystem* installed) {
    label::SheetMarks marks = request.marks;
    if (installed == nullptr || (!request.printer.empty() && !is_printer_name(request.printer))) return marks;
    host::MemoryFiles files;
    files.installed = installed;
    host::LineConsole unseen;  // the sheet's run says why a correction is refused
    PrinterUse use;
    use.name = request.printer;
    try {
        if (apply_printer_correction(Run{unseen, files}, use, marks) == kCompleted) return marks;
    } catch (const host::HostError&) {
    }
    return request.marks;
}

// A reading that fails gives fresh, empty settings and not the object it was filling, so half-read
// corrections do not get out. The caller cannot tell that case from having no printers saved.
PrinterSettings page_saved_printers(host::FileSystem* installed) {
    PrinterSettings settings;
    if (installed == nullptr) return settings;
    host::MemoryFiles files;
    files.installed = installed;
    host::LineConsole unseen;
    try {
        if (read_saved_printers(Run{unseen, files}, settings) == kCompleted) return settings;
    } catch (const host::HostError&) {
    }
    return {};
}

// The rules are worked out once and reused for the rows that follow, which spares a template
// lookup and a choice of columns for each one. Changed settings therefore need a new judge.
PageRowJudge::PageRowJudge(const PageSheet& request, const label::TemplateCatalogue* catalogue)
    : rules_(rules_of(request, catalogue)) {}

// The caption comes from the text alone, apart from the verdict: a row refused for its quantity
// still shows its number, while a text that is no ISBN leaves the caption empty.
PageRowVerdict PageRowJudge::judge(const PageRow& row, std::uint64_t index) const {
    PageRowVerdict shown;
    const SheetRow sheet_row = sheet_row_of(row, index);
    shown.verdict = judge_row(rules_, sheet_row);
    const RowVerdict& verdict = shown.verdict;
    const label::SplitText split = label::split_add_on(sheet_row.fields.isbn);
    // The add-on is split off first so that this test and make_ean13_number both see the number
    // without it, and the number is made only after passing the test. The add-on then returns
    // after a space: "ISBN 978-84-376-0494-7" with 51234 becomes "ISBN 978-84-376-0494-7 51234".
    if (is_sheet_isbn_text(split.number)) {
        const label::Ean13Number number = label::make_ean13_number(split.number);
        shown.caption = std::string(number.kind->word) + " " + number.caption_text;
        if (!split.add_on.empty()) (shown.caption += " ") += split.add_on;
    }
    shown.refusal = page_refusal(verdict);
    shown.warned = verdict.warned;
    return shown;
}

PageRowVerdict page_row_verdict(const PageSheet& request, const std::string& text,
                                const label::TemplateCatalogue* catalogue) {
    // The text is judged as a row of quantity 1. The rules are worked out anew on each call, so
    // for many rows a single PageRowJudge does less work.
    return PageRowJudge(request, catalogue).judge(PageRow{text, 1, std::nullopt});
}

// Reads a list file and judges each row as it arrives, by rules made without text lines. Refused
// rows are kept as well, so `rows` and `verdicts` grow together and equal indexes belong to the
// same row; only an unknown header breaks that.
PageList page_list_of_file(const PageSheet& request, const std::string& bytes, const label::TemplateCatalogue* catalogue) {
    PageList list;
    const std::optional<label::SheetTemplate> sheet = page_sheet_template(request.sheet, catalogue);
    const int copies = copies_in_range(request.copies) ? request.copies : 1;
    const RowRules rules =
        sheet ? row_rules(*sheet, {}, request.allow_invalid, copies) : RowRules{request.allow_invalid, copies, true, true};
    host::MemoryInputFile file(bytes);
    long refused_rows = 0;
    try {
        ListFileRows rows(file, "");
        bool header_told = false;
        // Called after a row has been read, so the header's line comes ahead of the lines about
        // the first row, and once more after the loop for a list that has a header and no rows.
        // The flag keeps it to one line.
        const auto tell_header = [&] {
            if (header_told || rows.header() == nullptr) return;
            header_told = true;
            list.lines.push_back(page_header_line(*rows.header()));
        };
        while (std::optional<SheetRow> row = rows.next()) {
            tell_header();
            // A quote_line of 0 means there is nothing to tell about quotes. The warning's place
            // takes the line of the quote, not the row's own, and names no column.
            if (row->row.quote_line != 0) {
                SheetWarning warning;
                warning.kind = SheetWarning::Kind::kQuote;
                warning.place = RowPlace{row->isbn_place.source, row->row.quote_line, 0};
                warning.quoted_lines = row->row.quoted_lines;
                warning.unclosed = row->row.quote_unclosed;
                list.lines.push_back(page_warning_line(warning));
            }
            const RowVerdict verdict = judge_row(rules, *row);
            if (verdict.warned) list.lines.push_back(page_not_valid_line(verdict));
            // The counter rises for each refused row, listed or not, so that the excess over the
            // limit can be told after the loop.
            if (!is_taken(verdict.kind) && ++refused_rows <= kPageListedRefusals)
                list.lines.push_back(page_refusal_line(verdict));
            // A quantity that does not parse is stored as 1; the verdict above was judged from the
            // text itself and is not affected.
            const std::optional<int> quantity = text::parse_quantity(row->fields.quantity);
            list.rows.push_back(PageRow{row->fields.isbn, quantity.value_or(1), std::nullopt});
            list.verdicts.push_back(verdict);
        }
        tell_header();
        // An unknown header adds a verdict that belongs to no row, then returns at once, so
        // neither the count of further refusals nor the empty-list line follows it.
        if (const std::optional<RowPlace> header = rows.unknown_header()) {
            RowVerdict verdict;
            verdict.kind = RowVerdictKind::kUnknownHeader;
            verdict.place = *header;
            list.lines.push_back(page_refusal_line(verdict));
            list.verdicts.push_back(verdict);
            return list;
        }
    } catch (const workbook::WorkbookProblem&) {
        // Rows and lines gathered before the workbook failed stay in the list that is returned.
        list.lines.push_back(std::string(kPageProblemStart) + "el libro no se puede leer como lista");
        return list;
    }
    if (refused_rows > kPageListedRefusals) list.lines.push_back(page_more_refused(refused_rows - kPageListedRefusals));
    if (list.rows.empty()) list.lines.emplace_back(kPageEmptyList);
    return list;
}

// Makes one cover and prints it if asked. A size, printer name or font that cannot be used ends as
// kPageUsage, a text that makes no cover as kPageRefused. The size is tested before the text, both
// limits included, so where both are wrong only the size is told.
PageRun page_cover_run(const std::string& text, int percent, label::CoverFormat format, bool allow_invalid,
                       host::FileSystem* installed, const PagePrint* print) {
    std::string output;  // the cover's name, once its number is known
    try {
        if (percent < label::kSmallestCoverPercent || percent > label::kLargestCoverPercent)
            return refused(std::string(kPageProblemStart) + "tamaño: de " +
                               text::decimal_text(static_cast<std::uint64_t>(label::kSmallestCoverPercent)) + " a " +
                               text::decimal_text(static_cast<std::uint64_t>(label::kLargestCoverPercent)) + " %",
                           kPageUsage);
        if (print != nullptr && !print->printer.empty() && !is_printer_name(print->printer))
            return refused(page_bad_printer_name(print->printer), kPageUsage);
        const CoverVerdict verdict = judge_cover_text(text, allow_invalid);
        PageRun run;
        if (verdict.kind != CoverVerdictKind::kTaken && verdict.kind != CoverVerdictKind::kTakenNotValid) {
            run = refused(page_cover_refusal(verdict, text), kPageRefused);
            run.lines.emplace_back(kPageNoCover);
            return run;
        }
        if (verdict.kind == CoverVerdictKind::kTakenNotValid) run.lines.push_back(page_not_valid_warning(verdict));
        host::MemoryFiles files;
        files.installed = installed;
        // There are two fonts for two uses: this one draws the cover itself when it is a PNG, and
        // page_font draws the pages for printers that are sent pixels. The job holds a bare
        // pointer to this one, which lives until the run ends.
        std::optional<label::RasterFont> font;
        if (format == label::CoverFormat::kPng) {
            font = find_png_font(files);
            if (!font) {
                run = refused(std::string(kPageProblemStart) + "no hay fuente para el PNG", kPageUsage);
                run.lines.emplace_back(kPageNoCover);
                return run;
            }
        }
        std::shared_ptr<const label::RasterFont> page_font;
        if (print != nullptr && prints_pages(print) && !(page_font = print_font(files, run, kPageNoCover))) return run;
        CoverJobRequest job;
        job.text = text;
        job.percent = percent;
        job.format = format;
        job.allow_invalid = allow_invalid;
        job.font = font ? &*font : nullptr;
        // Assigned to the variable outside the try block, so that the handler can name the file if
        // putting it on the host's disk fails.
        output = cover_file_name(verdict.number, format);
        const CoverJobResult made = write_cover(job, verdict.number, files, output);
        run.lines.push_back(page_cover_done(output, percent, made.width, made.height));
        // As in page_sheet_run, the status is set ahead of the print so that a failed print can
        // replace it.
        run.status = verdict.number.valid ? kPageDone : kPageWarned;
        if (print != nullptr) {
            PrinterUse use;
            use.print = true;
            use.print_to = print->printer;
            // A cover prints as the PDF page it is, of its own size.
            host::PrintPages pages;
            if (page_font) pages = drawing_print_pages(label::cover_drawing(verdict.number, percent), page_font);
            print_made(run, files, *print, use, output, host::OutputKind::kCover, "", made.width, made.height,
                       std::move(pages));
        }
        run.document = std::move(files.files.at(output));
        return run;
    } catch (const host::HostError& error) {
        return failed(error, output, host::OutputKind::kCover);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

// Checks the template and the print's printer name, makes the page in memory and prints it if
// asked. The page goes to print_made as kSheet, and the handler below must give `failed` the same
// kind, or an error in writing it would be blamed on some other file.
PageRun page_calibration_run(const std::string& sheet_name, host::FileSystem* installed,
                             const label::TemplateCatalogue* catalogue, const PagePrint* print) {
    std::string output;  // the page's name, once its template is known
    try {
        std::string why;
        const std::optional<label::SheetTemplate> sheet = page_sheet_template(sheet_name, catalogue, &why);
        if (!sheet) return refused(why, kPageUsage);
        if (print != nullptr && !print->printer.empty() && !is_printer_name(print->printer))
            return refused(page_bad_printer_name(print->printer), kPageUsage);
        PageRun run;
        host::MemoryFiles files;
        files.installed = installed;
        std::shared_ptr<const label::RasterFont> font;
        if (prints_pages(print) && !(font = print_font(files, run, kPageNoSheet))) return run;
        output = calibration_file_name(*sheet);
        write_calibration(*sheet, files, output);
        run.lines.push_back(page_calibration_done(output));
        if (print != nullptr) {
            // Never corrected: the page shows what the printer does to true size.
            PrinterUse use;
            use.print = true;
            use.print_to = print->printer;
            host::PrintPages pages;
            if (font) pages = drawing_print_pages(calibration_page_drawing(*sheet), font);
            print_made(run, files, *print, use, output, host::OutputKind::kSheet, sheet->paper, sheet->paper_width,
                       sheet->paper_height, std::move(pages));
        }
        run.document = std::move(files.files.at(output));
        return run;
    } catch (const host::HostError& error) {
        return failed(error, output, host::OutputKind::kSheet);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

// Checks the printer's name, the four texts, their values together and then the settings folder,
// and saves only once all have passed. A bad value is thus told even where there is no folder to
// save in.
PageRun page_save_correction(const PageCorrection& correction, host::FileSystem* settings) {
    if (!is_printer_name(correction.printer)) return refused(page_bad_printer_name(correction.printer), kPageUsage);
    // The order of this table fixes that of `values`: 0 and 1 are the shifts right and down, 2 and
    // 3 the scales across and down. The check of the values and the pairs saved below rely on
    // those indexes.
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"desplazamiento a la derecha", &correction.shift_right},
        {"desplazamiento hacia abajo", &correction.shift_down},
        {"escala a lo ancho", &correction.scale_right},
        {"escala a lo alto", &correction.scale_down},
    };
    double values[4] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        // Blanks around a number typed are no part of it.
        std::string typed = *fields[i].second;
        // Only spaces and tabs at the two ends are dropped: " 1,5 " becomes "1,5", and a blank
        // inside stays. A refusal quotes the trimmed text.
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!typed.empty() && blank(typed.back())) typed.pop_back();
        while (!typed.empty() && blank(typed.front())) typed.erase(0, 1);
        const std::optional<double> value = text::decimal_value(typed);
        if (!value) return refused(page_correction_not_a_number(fields[i].first, typed), kPageUsage);
        values[i] = *value;
    }
    if (const SheetValue value = correction_values_problem(values[0], values[1], values[2], values[3]);
        value != SheetValue::kNone)
        return refused(page_value_refused(value), kPageUsage);
    if (settings == nullptr) return refused(page_no_settings_folder(), kPageUsage);
    PrinterSave save;
    save.name = correction.printer;
    save.shift = ValuePair{values[0], values[1]};
    save.scale = ValuePair{values[2], values[3]};
    host::LineConsole unseen;  // the console's words; the page says it in its own
    try {
        // This step gets the host's file system itself and not a MemoryFiles, because the settings
        // have to reach the disk. Its console lines are dropped, so each status is put into the
        // page's words here.
        switch (run_save_printer(Run{unseen, *settings}, save)) {
        case kCompleted:
            return refused(page_correction_saved(save.name, values[0], values[1], values[2], values[3]), kPageDone);
        case kFatalError: return refused(page_settings_locked(), kPageFailed);
        case kSettingsRefused:
            return refused(page_settings_refused(settings->settings_directory() + std::string(kPrinterSettingsName)),
                           kPageSettingsRefused);
        default: return refused(page_no_settings_folder(), kPageUsage);
        }
    } catch (const host::HostError& error) {
        // With kSettings, `failed` names the settings file where the error came from writing it,
        // and gives only the reason otherwise.
        return failed(error, settings->settings_directory() + std::string(kPrinterSettingsName),
                      host::OutputKind::kSettings);
    } catch (const std::bad_alloc&) {
        return out_of_memory();
    }
}

}  // namespace driver
