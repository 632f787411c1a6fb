#include "jobs/sheet_list.h"

#include <algorithm>
#include <span>

#include "number/number_kinds.h"
#include "symbol/add_on.h"
#include "workbook/zip_archive.h"

namespace driver {
namespace {

// A text of one of the number forms (an add-on after it or not), as the
// header rule asks: a column's name of 13 letters is none.
bool is_number_form(std::string_view text) {
    return label::is_accepted_number_text(label::split_add_on(text).number, label::ThirteenCount::kNone);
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

RowPlace SheetList::place(std::uint64_t line, std::size_t column) const {
    return RowPlace{workbook_ ? RowPlace::Source::kWorkbookCell : RowPlace::Source::kListLine, line, column};
}

std::optional<text::ListRow> SheetList::next_row() {
    for (;;) {
        std::optional<text::ListRow> row = ahead_ ? std::move(ahead_) : rows_.next_row();
        ahead_.reset();
        if (!row || !text::is_skipped_row(*row)) return row;
    }
}

std::optional<SheetRow> SheetList::next() {
    if (!peeked_) return read_line();
    std::optional<SheetRow> line = std::move(*peeked_);
    peeked_.reset();
    return line;
}

const SheetRow* SheetList::peek() {
    if (!peeked_) peeked_ = read_line();
    return *peeked_ ? &**peeked_ : nullptr;
}

std::optional<SheetRow> SheetList::read_line() {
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
                    header_ = std::move(*row);
                    continue;
                }
            }
        }
        SheetRow line;
        line.isbn_place = place(row->line, columns_.isbn);
        line.quantity_place = place(row->line, columns_.quantity.value_or(0));
        line.fields = text::list_fields(*row, columns_);
        // A one-column export with decimal commas: "9,78848E+12" split at its comma.
        line.one_column_split = !workbook_ && columns_.isbn == 0 && row->fields.size() == 2;
        line.row = std::move(*row);
        return line;
    }
    return std::nullopt;
}

}  // namespace driver
