// What the page server asks of the engine: the sheet and cover jobs
// (jobs/sheet_job.h, jobs/cover_job.h) called directly on the page's rows
// held in memory, their results typed (each row's verdict, the document,
// its label and page counts, the warnings) with the page's own words for
// its messages (page/page_words.h). Nothing here writes a command line or
// a list, nor reads back a console line or a document's bytes.
//
// The page may call: page_sheet_run, page_row_verdict and PageRowJudge,
// page_list_of_file, page_cover_run, page_marks, page_saved_printers,
// page_sheet_template, page_text_columns, page_calibration_run,
// page_save_correction; and of jobs/: judge_row, row_rules, page_row,
// sheet_values_problem, correction_values_problem, run_sheet_job on a
// MemoryRowSource, the text-column helpers of label_texts.h,
// judge_cover_text, cover_file_name and the calibration job.
//
// Plain functions of their arguments, from any thread; a run's files are
// its own memory (host/memory_files.h) but for the host's installed data
// and saved printers (read through `installed`, or none where null) and a
// printed document (put in place on the host's disk, PagePrint). The runs
// share the process's memory reserve and the installed data's host, so
// their caller makes them one at a time (page/page_answers.cpp). The
// template database is read once a server: `catalogue` (none: the
// built-ins alone).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/cover_file.h"
#include "document/sheet_file.h"
#include "document/template_catalogue.h"
#include "host/file_system.h"
#include "host/printer.h"
#include "jobs/cover_job.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_job.h"
#include "printing/printer_settings.h"

namespace driver {

// How a page's run ended, as the command line's run of the same request
// would end (the numbers its exit statuses have).
enum PageStatus : int {
    kPageDone = 0,
    kPageFailed = 1,       // a file of the host could not be read or written
    kPageRefused = 2,      // rows refused, or a cover's text: nothing made
    kPageWarned = 3,       // made, with a warning
    kPageUsage = 64,       // a control's value, a template or a printer's name refused
    kPagePrintFailed = 69, // made, not printed
    kPageSettingsRefused = 78,
};

// A row of the page's list: the text as scanned or typed, and its quantity.
struct PageRow {
    std::string text;
    int quantity = 1;
    // The quantity as typed, in place of `quantity` where given ("" for 1):
    // judged as a list's quantity cell is.
    std::optional<std::string> quantity_text = {};
    // Every cell of the list's row it came from, where the sheet has text
    // lines (--with takes its texts from them); none: the text and the
    // quantity alone.
    std::optional<std::vector<std::string>> fields = {};
};

// The sheet the page asks for: its controls and rows.
struct PageSheet {
    std::string sheet = "a4-3x7";  // as --sheet takes it (a name, a maker's code, roll:WxH, a custom grid)
    int start = 1;
    int copies = 1;
    label::SheetMarks marks;
    bool allow_invalid = false;
    std::string printer;  // as --printer takes it: whose saved correction (empty: the saved default's)
    // The columns whose texts each label carries, as --with takes them
    // (the header's names, or numbers from 1), and the header row of the
    // list the rows came from (none for a list without one).
    std::vector<std::string> with;
    std::optional<std::vector<std::string>> header;
    std::vector<PageRow> rows;
};

// The text lines' columns the page's sheet would have (the first of its
// rows standing for a list without a header), or why it has none: the
// choice's problem, or too many columns (`too_many`) or a template too
// small for the lines (`too_small`, the lines' kinds in `columns`). No
// lines asked for: no problem, no columns.
struct PageTextColumns {
    ColumnChoice choice;
    bool too_many = false;
    bool too_small = false;
    bool refused() const { return too_many || too_small || choice.problem.kind != ColumnProblem::Kind::kNone; }
};
PageTextColumns page_text_columns(const PageSheet& request, const label::SheetTemplate& sheet);
// The page's words for a choice refused.
std::string page_text_columns_refused(const PageTextColumns& columns, const label::SheetTemplate& sheet);

// A page's document printed, as --print[=PRINTER] prints it: the run's
// document is put in place on `disk` (the current folder, under the name
// the command line would give it, with the host's safe write) and sent to
// `printers` (none: refused as on a host without printing). One print at a time.
struct PagePrint {
    std::string printer;  // empty: the correction's printer, else the system's default
    host::FileSystem* disk = nullptr;
    host::Printers* printers = nullptr;
};

// How a run ended: its status, the page's messages, the document (empty
// when none was made), its counts, and what the job told of each row.
struct PageRun {
    int status = kPageDone;
    std::vector<std::string> lines;
    std::string document;
    long labels = 0;
    int pages = 0;
    std::vector<RowVerdict> verdicts;  // a sheet's: every row's, in the rows' order
    std::vector<SheetWarning> warnings;
};

// The page's rows as a sheet job takes them (jobs/row_verdict.h's page_row).
std::vector<SheetRow> page_rows(const std::vector<PageRow>& rows);

// The template a --sheet text names: a built-in, custom sheet or roll, or
// a rectangle or roll of `catalogue`; none where it names none a sheet of
// book labels can be made on (`why`, where given: the page's words).
std::optional<label::SheetTemplate> page_sheet_template(const std::string& name, const label::TemplateCatalogue* catalogue,
                                                        std::string* why = nullptr);

// The sheet job on the page's rows, with the page's controls checked as
// the command line's options check them (jobs/sheet_values.h): its PDF
// byte for byte as `labelgen --sheet` gives it for a list of those rows.
PageRun page_sheet_run(const PageSheet& request, host::FileSystem* installed, const label::TemplateCatalogue* catalogue,
                       const PagePrint* print = nullptr);

// The marks of the page's sheet with its printer's saved correction, as
// the sheet's run applies it; the marks as sent where it refuses them.
label::SheetMarks page_marks(const PageSheet& request, host::FileSystem* installed);

// The printers' saved corrections, as --printer reads them (none where
// they cannot be read: a sheet's run says why).
PrinterSettings page_saved_printers(host::FileSystem* installed);

// What the page shows of one row: the caption as it prints ("ISBN
// 978-84-376-0494-7"), and why a sheet refuses it (the page's words,
// without the row's place), or "" where it is taken (and where the sheet
// is refused whole, for its template or controls); `warned`: taken, but
// not a valid number (allow_invalid); `verdict`: the job's.
struct PageRowVerdict {
    std::string caption;
    std::string refusal;
    bool warned = false;
    RowVerdict verdict;
};
// Rows judged at once, without a sheet run: the request's settings worked
// out once (its template looked up once), then a plain function a row.
class PageRowJudge {
public:
    PageRowJudge(const PageSheet& request, const label::TemplateCatalogue* catalogue);
    PageRowVerdict judge(const PageRow& row, std::uint64_t index = 0) const;
    // The rules: the template's room for add-ons with the text lines asked for.
    const RowRules& rules() const { return rules_; }

private:
    RowRules rules_;
};
PageRowVerdict page_row_verdict(const PageSheet& request, const std::string& text,
                                const label::TemplateCatalogue* catalogue);

// A list file dropped on the page: its rows as the sheet reads them (rows
// that are no ISBN text kept too, so the page marks them), each row's
// verdict, and the page's messages for it (the header chosen, the rows
// refused).
struct PageList {
    std::vector<PageRow> rows;
    std::vector<RowVerdict> verdicts;
    std::vector<std::string> lines;
};
PageList page_list_of_file(const PageSheet& request, const std::string& bytes, const label::TemplateCatalogue* catalogue);

// A cover of one text, as `labelgen --cover` makes it.
PageRun page_cover_run(const std::string& text, int percent, label::CoverFormat format, bool allow_invalid,
                       host::FileSystem* installed, const PagePrint* print = nullptr);

// A template's calibration page, as `labelgen --calibrate TEMPLATE` makes
// it (jobs/calibration_job.h), byte for byte, named as it names it; with
// `print`, printed as --print=PRINTER prints it, the file left in the
// current folder.
PageRun page_calibration_run(const std::string& sheet, host::FileSystem* installed,
                             const label::TemplateCatalogue* catalogue, const PagePrint* print = nullptr);

// The offsets read off a calibration page, as the page's fields give them:
// each a number with a decimal comma or point (text::decimal_value), the
// shifts in mm right and down, the scales in % across and down.
struct PageCorrection {
    std::string printer;
    std::string shift_right, shift_down, scale_right, scale_down;
};
// The correction checked as --shift and --scale are (jobs/sheet_values.h)
// and saved for the printer into the user's printers.conf as
// `labelgen --printer NAME --shift DX;DY --scale SX;SY --save` saves it
// (printing/printer_mode.h: under the settings' lock, the file replaced
// only by a complete one) on `settings` (the host's files; none: refused).
// kPageDone with the page's line; a value refused: kPageUsage, nothing
// written; the settings locked by another save, kPageFailed; a settings
// file that is none, kPageSettingsRefused, the file as it was.
PageRun page_save_correction(const PageCorrection& correction, host::FileSystem* settings);

}  // namespace driver
