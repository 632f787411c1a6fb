// The sheet job: one path into the engine for both front doors. The
// command line's sheet mode (cli/sheet_mode.cpp) and the page
// (page/page_jobs.h) build a SheetJobRequest, hand it a row source, and
// put what the job tells its sink into their own words.
//
// Rows are pulled one at a time from a SheetRowSource and told to the sink
// in list order as they are judged, so a run's memory does not grow with
// its list (a list file's rows: sheet_list_source; rows held in memory:
// MemoryRowSource). Before the sink hears of anything but a taken row, the
// pages drawn so far are in the file (label::SheetFile::settle): a failure
// of theirs comes first, as when each page went there once complete.
//
// What the page may call: run_sheet_job on a MemoryRowSource, judge_row
// and row_rules (row_verdict.h), sheet_values_problem, and the text-column
// helpers of label_texts.h.
//
// Threads: a job is its caller's thread's (the sheet's own compressor
// thread aside, label::SheetFile); the sink is called on that thread.
// Nothing is shared between jobs but the host's files and the process's
// memory reserve, which the caller keeps to one job at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/sheet_file.h"
#include "document/sheet_template.h"
#include "host/file_system.h"
#include "jobs/label_texts.h"
#include "jobs/row_verdict.h"
#include "jobs/sheet_values.h"
#include "render/raster_font.h"
#include "text/list_fields.h"
#include "text/list_row.h"

namespace driver {

// What a sheet job is asked to make.
struct SheetJobRequest {
    label::SheetTemplate sheet;
    int start = 1;   // the first cell to fill, counted from 1
    int copies = 1;  // cells each row's quantity fills
    // --outline, and the printer's correction (shift and scale) already
    // applied: the marks the document is drawn with.
    label::SheetMarks marks;
    bool allow_invalid = false;
    std::vector<std::string> with;  // the columns whose texts each label carries (--with)
    std::string worksheet;          // a workbook's sheet to read ("" for the first): sheet_list_source's
    int preview_pages = 0;          // the first pages as PNG images beside the sheet
    double preview_dpi = label::kPreviewDpi;
    const label::RasterFont* font = nullptr;  // the previews' font; needed where preview_pages > 0
    // Where given, every page's drawing is added to it as the page is
    // complete (a printer that is sent pixels draws them again).
    std::vector<label::PageDrawing>* kept_pages = nullptr;
};

// The first of the request's values out of its bounds (sheet_values.h),
// or kNone; a start past the template's cells is kStart.
SheetValue sheet_values_problem(const SheetJobRequest& request);

// A list's header, as the job tells it: the columns it chose.
struct ListHeader {
    text::ListColumns columns;
    RowPlace::Source source = RowPlace::Source::kListLine;  // kWorkbookCell: columns named by letters
};

// The rows of a sheet, in order.
class SheetRowSource {
public:
    virtual ~SheetRowSource() = default;
    // The next row; none at the end (and none at a header that names no
    // ISBN column: unknown_header() then tells its place). A failure to
    // read is thrown through (host errors, workbook::WorkbookProblem).
    virtual std::optional<SheetRow> next() = 0;
    // The row next() gives next, read now; null at the end.
    virtual const SheetRow* peek() = 0;
    // The header, once it has been read; none for a list without one.
    virtual const ListHeader* header() const = 0;
    // The header's row (the --with names are looked up in it); null without one.
    virtual const text::ListRow* header_row() const = 0;
    virtual std::optional<RowPlace> unknown_header() const = 0;
};

// Rows held in memory, the page's: every row as given, with the header
// row of the list they came from where it had one (the --with names are
// looked up in it; no header is told).
class MemoryRowSource final : public SheetRowSource {
public:
    explicit MemoryRowSource(std::vector<SheetRow> rows, std::optional<text::ListRow> header_row = std::nullopt)
        : rows_(std::move(rows)), header_row_(std::move(header_row)) {}
    std::optional<SheetRow> next() override;
    const SheetRow* peek() override { return at_ < rows_.size() ? &rows_[at_] : nullptr; }
    const ListHeader* header() const override { return nullptr; }
    const text::ListRow* header_row() const override { return header_row_ ? &*header_row_ : nullptr; }
    std::optional<RowPlace> unknown_header() const override { return std::nullopt; }

private:
    std::vector<SheetRow> rows_;
    std::optional<text::ListRow> header_row_;
    std::size_t at_ = 0;
};

// A warning on a taken row's text lines (--with), or on a text list's
// quote that opened at `place` and swallowed lines (kQuote: to the list's
// end where `unclosed`, else over `quoted_lines` lines).
struct SheetWarning {
    // a price that is no number; characters the fonts lack (once a run); a stray quote
    enum class Kind { kNotAPrice, kUnprintable, kQuote };
    Kind kind = Kind::kNotAPrice;
    RowPlace place;
    std::string text;  // as written
    bool unclosed = false;
    std::uint64_t quoted_lines = 0;
};

// What a job tells as it goes, in list order, on the job's thread.
class SheetJobSink {
public:
    virtual ~SheetJobSink() = default;
    // The list's header, once read (before any row's verdict).
    virtual void header(const ListHeader&) {}
    // The columns --with chose, before any row's verdict.
    virtual void text_columns(const TextColumns&) {}
    // Every row's verdict, in list order; a run that ends at a row
    // (kTooManyLabels, kUnknownHeader) tells that last.
    virtual void verdict(const RowVerdict& verdict) = 0;
    virtual void warning(const SheetWarning&) {}
    // The file the job is writing now (the sheet, a preview): for the
    // front door's report of a file error.
    virtual void writing(const std::string&) {}
    // The sheet in place under its name: called before its previews are
    // put in place (a preview's failure after it is the preview's own).
    virtual void sheet_written(long /*labels*/, int /*pages*/) {}
    // A preview could not be put in place after its sheet: the previews
    // of earlier sheets that now stand beside it under its previews'
    // names (that one and those after it), told before the failure is
    // thrown through.
    virtual void previews_stale(const std::vector<std::string>& /*paths*/) {}
};

struct SheetJobResult {
    enum class Outcome {
        kWritten,        // the sheet (and its previews) in place
        kBadRows,        // rows refused: no sheet written
        kEmpty,          // no row made a label: no sheet written
        kTooManyLabels,  // past the most a sheet holds: no sheet written
        kUnknownHeader,  // a header naming no ISBN column: no sheet written
        kColumnsRefused, // the --with columns cannot be chosen (`column_problem`), or the template cannot carry them
        kValuesRefused,  // a value out of its bounds (`value`, sheet_values_problem): nothing read or written
    };
    Outcome outcome = Outcome::kWritten;
    long labels = 0;  // the sheet's, copies counted
    int pages = 0;
    long bad_rows = 0;  // rows refused (the unknown header counted as one)
    bool warned = false;  // a row taken with a warning
    std::vector<std::string> previews;  // the previews' paths, in page order, once in place
    // kColumnsRefused: the column choice's problem (choose_text_columns),
    // or kNone for a template too small for the lines (then `lines` holds
    // their kinds: label::sheet_template_problem).
    ColumnProblem column_problem;
    std::vector<label::LineKind> lines;
    SheetValue value = SheetValue::kNone;  // kValuesRefused: the first value out of its bounds
};

// The preview image of a sheet's page (counted from 1): the sheet's path
// without ".pdf", "-", the page, ".png" ("pedido-etiquetas-2.png").
std::string preview_path(const std::string& sheet_path, int page);

// The sheet of `rows` into `output` on `files` (the host's file interface,
// safe write as ever: the file shows under its name only complete), with
// the request's previews beside it ("NAME-K.png", preview_path()). After a
// refused row nothing more is drawn and no sheet is written, but every row
// is still judged and told. `unprintable_told`: whether the run has
// already warned of characters shown as "?" (once a run of several lists).
// A request with a value out of its bounds is refused whole
// (kValuesRefused, sheet_values_problem); its template has been checked
// (label::sheet_template_problem).
SheetJobResult run_sheet_job(const SheetJobRequest& request, SheetRowSource& rows, host::FileSystem& files,
                             const std::string& output, SheetJobSink& sink, bool* unprintable_told = nullptr);

// A list file's rows as a sheet job takes them (jobs/sheet_list.h: a text
// export or a workbook, told by its first bytes). Throws
// workbook::WorkbookProblem here or from its rows.
class ListFileRows final : public SheetRowSource {
public:
    ListFileRows(host::InputFile& file, const std::string& worksheet);
    ~ListFileRows() override;
    bool is_workbook() const;
    std::optional<SheetRow> next() override;
    const SheetRow* peek() override;
    const ListHeader* header() const override;
    const text::ListRow* header_row() const override;
    std::optional<RowPlace> unknown_header() const override;

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace driver
