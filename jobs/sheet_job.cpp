#include "jobs/sheet_job.h"

#include <exception>

#include "document/sheet_preview.h"
#include "jobs/sheet_list.h"

namespace driver {

SheetValue sheet_values_problem(const SheetJobRequest& request) {
    const label::SheetMarks& marks = request.marks;
    if (request.start < 1 || request.start > request.sheet.cells()) return SheetValue::kStart;
    if (!copies_in_range(request.copies)) return SheetValue::kCopies;
    if (!shift_in_range(marks.shift_right) || !shift_in_range(marks.shift_down)) return SheetValue::kShift;
    if (!scale_in_range(marks.scale_right) || !scale_in_range(marks.scale_down)) return SheetValue::kScale;
    if (!preview_pages_in_range(request.preview_pages)) return SheetValue::kPreviewPages;
    if (request.preview_pages > 0 && !dpi_in_range(request.preview_dpi)) return SheetValue::kPreviewDpi;
    return SheetValue::kNone;
}

std::optional<SheetRow> MemoryRowSource::next() {
    if (at_ == rows_.size()) return std::nullopt;
    return std::move(rows_[at_++]);
}

struct ListFileRows::Reader {
    Reader(host::InputFile& file, const std::string& worksheet)
        : file_rows(file, worksheet), list(file_rows.rows(), file_rows.is_workbook()) {}
    // The header, once the list has passed it.
    void note_header() {
        if (header || !list.header()) return;
        header.emplace(ListHeader{list.columns(),
                                  list.workbook() ? RowPlace::Source::kWorkbookCell : RowPlace::Source::kListLine});
    }
    SheetListFile file_rows;
    SheetList list;
    std::optional<ListHeader> header;
};

ListFileRows::ListFileRows(host::InputFile& file, const std::string& worksheet)
    : reader_(std::make_unique<Reader>(file, worksheet)) {}
ListFileRows::~ListFileRows() = default;
bool ListFileRows::is_workbook() const { return reader_->file_rows.is_workbook(); }

std::optional<SheetRow> ListFileRows::next() {
    std::optional<SheetRow> row = reader_->list.next();
    reader_->note_header();
    return row;
}

const SheetRow* ListFileRows::peek() {
    const SheetRow* row = reader_->list.peek();
    reader_->note_header();
    return row;
}

const ListHeader* ListFileRows::header() const { return reader_->header ? &*reader_->header : nullptr; }
const text::ListRow* ListFileRows::header_row() const {
    return reader_->list.header() ? &*reader_->list.header() : nullptr;
}
std::optional<RowPlace> ListFileRows::unknown_header() const { return reader_->list.unknown_header(); }

namespace {

using Outcome = SheetJobResult::Outcome;

// A preview's images, written as their pages are complete and put in
// place only once the sheet is: a sheet not written leaves none.
struct PreviewImages {
    std::vector<std::string> paths;
    std::vector<std::unique_ptr<host::OutputFile>> files;
};

// The rows into the sheet, each told to the sink in order; the outcome
// before the sheet is finished.
Outcome fill_sheet(const SheetJobRequest& request, SheetRowSource& rows, const TextColumns& with,
                   label::SheetFile& sheet, SheetJobSink& sink, bool& unprintable_told, SheetJobResult& result) {
    const RowRules rules = row_rules(request.sheet, with.kinds, request.allow_invalid, request.copies);
    bool header_told = false;
    LineTexts texts;  // the row's, its strings' room kept from row to row
    const auto tell_header = [&] {
        if (header_told || rows.header() == nullptr) return;
        header_told = true;
        sink.header(*rows.header());
    };
    // What the sink hears comes after the pages drawn before it are in the
    // file (label::SheetFile::settle): a failure of theirs is told in its place.
    const auto tell = [&](const RowVerdict& verdict) {
        sheet.settle();
        sink.verdict(verdict);
    };
    while (std::optional<SheetRow> row = rows.next()) {
        tell_header();
        if (row->row.quote_line != 0) {
            result.warned = true;
            RowPlace place = row->isbn_place;
            place.line = row->row.quote_line;
            sheet.settle();
            sink.warning(SheetWarning{.kind = SheetWarning::Kind::kQuote, .place = place, .text = {},
                                      .unclosed = row->row.quote_unclosed, .quoted_lines = row->row.quoted_lines});
        }
        RowVerdict verdict = judge_row(rules, *row);
        if (!is_taken(verdict.kind)) {
            ++result.bad_rows;
            tell(verdict);
            continue;
        }
        result.warned |= verdict.warned;
        if (!sheet.fits(verdict.labels)) {
            // Refused before it is drawn: the sheet goes with its file.
            verdict.kind = RowVerdictKind::kTooManyLabels;
            tell(verdict);
            return Outcome::kTooManyLabels;
        }
        if (verdict.warned) tell(verdict);
        else sink.verdict(verdict);
        // After a refused row no sheet will be written: nothing more is drawn.
        if (result.bad_rows > 0 || verdict.labels == 0) continue;
        if (with.indexes.empty()) {
            sheet.add(*verdict.number, verdict.labels);
            continue;
        }
        set_line_texts(texts, row->row, with);
        const auto warn = [&](SheetWarning::Kind kind, std::size_t column, const std::string& text) {
            result.warned = true;
            RowPlace place = row->isbn_place;
            place.column = column;
            sheet.settle();
            sink.warning(SheetWarning{kind, place, text});
        };
        if (texts.bad_price) warn(SheetWarning::Kind::kNotAPrice, texts.not_a_price_column, texts.not_a_price);
        if (!texts.unprintable.empty() && !unprintable_told) {
            unprintable_told = true;
            warn(SheetWarning::Kind::kUnprintable, texts.unprintable_column, texts.unprintable);
        }
        sheet.add(*verdict.number, verdict.labels, texts.lines);
    }
    tell_header();
    sheet.settle();
    if (const std::optional<RowPlace> header = rows.unknown_header()) {
        ++result.bad_rows;
        RowVerdict verdict;
        verdict.kind = RowVerdictKind::kUnknownHeader;
        verdict.place = *header;
        sink.verdict(verdict);
        return Outcome::kUnknownHeader;
    }
    if (result.bad_rows > 0) return Outcome::kBadRows;
    if (sheet.labels() == 0) return Outcome::kEmpty;
    return Outcome::kWritten;
}

}  // namespace

SheetJobResult run_sheet_job(const SheetJobRequest& request, SheetRowSource& rows, host::FileSystem& files,
                             const std::string& output, SheetJobSink& sink, bool* unprintable_told) {
    SheetJobResult result;
    bool unprintable_here = false;
    bool& unprintable = unprintable_told != nullptr ? *unprintable_told : unprintable_here;
    if (const SheetValue value = sheet_values_problem(request); value != SheetValue::kNone) {
        result.outcome = Outcome::kValuesRefused;
        result.value = value;
        return result;
    }
    PreviewImages preview;
    sink.writing(output);
    auto sheet_file = files.create(output, host::OutputKind::kSheet);
    // With text lines the columns are known once the first row has told
    // them (a number may name a price's), before anything is drawn.
    TextColumns with;
    with.kinds = asked_kinds(request.with);
    if (!request.with.empty()) {
        const SheetRow* const first = rows.peek();
        if (rows.header() != nullptr) sink.header(*rows.header());
        const text::ListRow* const header = rows.header_row();
        if (header != nullptr || first != nullptr) {
            ColumnChoice choice = choose_text_columns(request.with, header, header != nullptr ? *header : first->row);
            if (choice.problem.kind == ColumnProblem::Kind::kNone &&
                label::sheet_template_problem(request.sheet, choice.columns.kinds) != label::SheetProblem::kNone)
                result.lines = choice.columns.kinds;
            if (choice.problem.kind != ColumnProblem::Kind::kNone || !result.lines.empty()) {
                result.column_problem = std::move(choice.problem);
                result.outcome = Outcome::kColumnsRefused;
                return result;
            }
            with = std::move(choice.columns);
            // A header row without a header told (rows held in memory) may come with no row at all.
            const RowPlace::Source source = rows.header() != nullptr ? rows.header()->source
                                            : first != nullptr      ? first->isbn_place.source
                                                                    : RowPlace::Source::kPageRow;
            with.workbook = source == RowPlace::Source::kWorkbookCell;
            sink.text_columns(with);
        }
    }
    // The header told above is not told again.
    struct HeaderOnce final : SheetRowSource {
        SheetRowSource& rows;
        bool told;
        HeaderOnce(SheetRowSource& source, bool already) : rows(source), told(already) {}
        std::optional<SheetRow> next() override { return rows.next(); }
        const SheetRow* peek() override { return rows.peek(); }
        const ListHeader* header() const override { return told ? nullptr : rows.header(); }
        const text::ListRow* header_row() const override { return rows.header_row(); }
        std::optional<RowPlace> unknown_header() const override { return rows.unknown_header(); }
    } once(rows, !request.with.empty() && rows.header() != nullptr);

    label::SheetFile sheet(*sheet_file, request.sheet, request.start - 1, request.marks, with.kinds);
    const int previews = request.font != nullptr ? request.preview_pages : 0;
    if (previews > 0 || request.kept_pages != nullptr) {
        const int last = request.kept_pages != nullptr ? static_cast<int>(label::kMostSheetPages) : previews;
        sheet.draw_pages(1, last, [&](int page, const label::PageDrawing& drawing) {
            if (request.kept_pages != nullptr) request.kept_pages->push_back(drawing);
            if (page > previews) return;
            const std::string& path = preview.paths.emplace_back(preview_path(output, page));
            sink.writing(path);
            auto& file = preview.files.emplace_back(files.create(path, host::OutputKind::kSheet));
            file->write(label::page_png(drawing, *request.font, request.preview_dpi));
            sink.writing(output);
        });
    }
    try {
        result.outcome = fill_sheet(request, once, with, sheet, sink, unprintable, result);
    } catch (...) {
        sheet.settle();  // the pages before it went to the file first: a failure of theirs comes first
        throw;
    }
    result.labels = sheet.labels();
    result.pages = sheet.pages();
    if (result.outcome != Outcome::kWritten) return result;
    sheet.finish();
    result.pages = sheet.pages();
    sink.sheet_written(result.labels, result.pages);
    // The sheet is in place and named: a preview that fails now is told as its own.
    for (std::size_t i = 0; i < preview.files.size(); ++i) {
        sink.writing(preview.paths[i]);
        try {
            preview.files[i]->finish();
        } catch (...) {
            // The sheet is new, and this preview and those after it are
            // not: any earlier sheet's under their names is told as such.
            std::vector<std::string> stale;
            for (std::size_t j = i; j < preview.paths.size(); ++j)
                if (files.is_file(preview.paths[j])) stale.push_back(preview.paths[j]);
            if (!stale.empty()) sink.previews_stale(stale);
            sink.writing(preview.paths[i]);
            throw;
        }
    }
    result.previews = std::move(preview.paths);
    return result;
}

std::string preview_path(const std::string& sheet_path, int page) {
    std::string stem = sheet_path;
    constexpr std::string_view kPdf = ".pdf";
    if (stem.size() > kPdf.size() &&
        std::equal(kPdf.begin(), kPdf.end(), stem.end() - static_cast<long>(kPdf.size()),
                   [](char lower, char c) { return lower == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c); }))
        stem.resize(stem.size() - kPdf.size());
    return stem + "-" + std::to_string(page) + ".png";
}

}  // namespace driver
