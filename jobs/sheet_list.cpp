#include "jobs/sheet_list.h"

#include <algorithm>
#include <span>

#include "cli/console_lines.h"
#include "cli/console_texts.h"
#include "number/number_kinds.h"
#include "symbol/add_on.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/sheet_rows.h"
#include "workbook/zip_archive.h"

namespace driver {
namespace {

std::string count_text(std::size_t value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

// A text of one of the number forms (an add-on after it or not), as the
// header rule asks: a column's name of 13 letters is none.
bool is_number_form(std::string_view text) {
    return label::is_accepted_number_text(label::split_add_on(text).number, label::ThirteenCount::kNone);
}

// The console line of a header: the columns it chose, by number (a text
// list's) or by letters (a spreadsheet's).
std::string header_line(const text::ListColumns& columns, bool letters) {
    auto column = [&](std::size_t index) { return letters ? workbook::column_name(index) : count_text(index + 1); };
    std::string line = std::string(kHeaderStart) + std::string(kIsbnColumn) + column(columns.isbn);
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity) {
        line += std::string(kQuantityColumn) + column(*columns.quantity) + " (" + text::shown_text(columns.quantity_name) + ")";
    } else {
        line += kNoQuantityColumn;
    }
    return line;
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

}  // namespace

bool is_sheet_isbn_text(std::string_view text) {
    return label::is_accepted_number_text(text, label::ThirteenCount::kBytes);
}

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

SheetListFile::SheetListFile(host::InputFile& file, const std::string& worksheet) : head_(read_head(file, ended_)) {
    if (workbook::has_zip_signature(head_)) {
        workbook_rows_.emplace(std::move(head_), file, worksheet);
        return;
    }
    bytes_.emplace(head_, file, ended_);
    decoded_.emplace(*bytes_);  // a list saved as "Unicode" reads as its text
    text_rows_.emplace(*decoded_);
}

text::ListRowSource& SheetListFile::rows() {
    if (workbook_rows_) return *workbook_rows_;
    return *text_rows_;
}

std::string SheetList::place(std::uint64_t line, std::size_t column) const {
    return workbook_ ? std::string(kSheetRow) + text::decimal_text(line) + std::string(kSheetColumn) +
                           workbook::column_name(column)
                     : std::string(kSheetLine) + text::decimal_text(line);
}

std::optional<text::ListRow> SheetList::next_row() {
    for (;;) {
        std::optional<text::ListRow> row = ahead_ ? std::move(ahead_) : rows_.next_row();
        ahead_.reset();
        if (!row || !text::is_skipped_row(*row)) return row;
    }
}

std::optional<SheetList::Line> SheetList::next(host::Console& console) {
    if (!peeked_) return read_line(console);
    std::optional<Line> line = std::move(*peeked_);
    peeked_.reset();
    return line;
}

const SheetList::Line* SheetList::peek(host::Console& console) {
    if (!peeked_) peeked_ = read_line(console);
    return *peeked_ ? &**peeked_ : nullptr;
}

std::optional<SheetList::Line> SheetList::read_line(host::Console& console) {
    while (std::optional<text::ListRow> row = next_row()) {
        if (first_row_) {
            first_row_ = false;
            if (std::none_of(row->fields.begin(), row->fields.end(), is_number_form)) {
                ahead_ = next_row();
                if (const auto header = text::header_columns(*row, ahead_ ? &*ahead_ : nullptr, is_number_form)) {
                    columns_ = *header;
                    if (!columns_.isbn_known) {
                        // Every line after it would be a bad one.
                        unknown_header_ = place(row->line, 0);
                        return std::nullopt;
                    }
                    print_wrapped(console, header_line(columns_, workbook_));
                    header_ = std::move(*row);
                    continue;
                }
            }
        }
        Line line;
        line.isbn_place = place(row->line, columns_.isbn);
        line.quantity_place = place(row->line, columns_.quantity.value_or(0));
        line.fields = text::list_fields(*row, columns_);
        line.row = std::move(*row);
        return line;
    }
    return std::nullopt;
}

}  // namespace driver
