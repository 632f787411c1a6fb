#include "driver/workbook_list.h"

#include <algorithm>

#include "driver/console_texts.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

using workbook::Cell;

bool is_isbn_text(std::string_view text) { return label::is_accepted_number_text(text, label::ThirteenCount::kBytes); }
bool is_valid_number(const std::string& text) { return is_isbn_text(text) && label::make_ean13_number(text).valid; }

std::string field_of(const workbook::Row& row, std::size_t column) {
    return column < row.cells.size() ? std::string(text::trimmed_field(row.cells[column].text)) : std::string();
}

bool is_comment(const workbook::Row& row) { return field_of(row, 0).starts_with("#"); }

std::string place(const workbook::Row& row, std::size_t column) {
    return std::string(kSheetRow) + text::decimal_text(row.number) + std::string(kSheetColumn) +
           workbook::column_name(column);
}

// A number cell's digits with the leading zeros a number cannot keep: the
// ISBN-10 or ISSN they were, where they make a valid one.
std::optional<std::string> lost_zeros(const std::string& digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    for (const std::size_t length : {std::size_t{10}, std::size_t{8}}) {
        if (digits.size() >= length) continue;
        const std::string padded = std::string(length - digits.size(), '0') + digits;
        if (is_valid_number(padded)) return padded;
    }
    return std::nullopt;
}

// What a spreadsheet did to an ISBN typed into a number cell, or "". A
// number shown in scientific notation is never taken: its digits may be
// rounded ones that still make a valid ISBN, another book's.
std::string number_cell_fault(const Cell& cell) {
    if (cell.kind != Cell::Kind::kNumber) return "";
    if (cell.scientific) return std::string(kScientificStart) + text::shown_text(cell.text) + std::string(kScientificEnd);
    if (is_valid_number(cell.text)) return "";
    if (const auto whole = lost_zeros(cell.text))
        return std::string(kLostZeroStart) + cell.text + std::string(kLostZeroMiddle) + *whole +
               std::string(kLostZeroEnd);
    return "";
}

}  // namespace

WorkbookList::WorkbookList(std::string head, host::InputFile& file, const std::string& sheet) : bytes_(std::move(head)) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (;;) {
        const std::size_t at = bytes_.size();
        if (at > workbook::kMostFileBytes) throw workbook::WorkbookProblem{workbook::WorkbookProblem::Kind::kTooLarge};
        bytes_.resize(at + kBlock);
        const std::size_t count = file.read(bytes_.data() + at, kBlock);
        bytes_.resize(at + count);
        if (count == 0) break;
    }
    rows_ = std::make_unique<workbook::WorkbookRows>(bytes_, sheet);
    pending_ = next_row();
    if (!pending_) return;
    std::vector<std::string> fields;
    for (std::size_t column = 0; column < pending_->cells.size(); ++column) fields.push_back(field_of(*pending_, column));
    header_ = text::header_columns(fields, is_isbn_text);
    if (header_) pending_.reset();
}

std::optional<workbook::Row> WorkbookList::next_row() {
    for (;;) {
        std::optional<workbook::Row> row = rows_->next();
        if (!row || !is_comment(*row)) return row;
    }
}

std::optional<SheetEntry> WorkbookList::next() {
    std::optional<workbook::Row> row = pending_ ? std::move(pending_) : next_row();
    pending_.reset();
    if (!row) return std::nullopt;
    const std::size_t isbn_column = header_ ? header_->isbn : 0;
    SheetEntry entry;
    entry.isbn_place = place(*row, isbn_column);
    entry.isbn = field_of(*row, isbn_column);
    if (isbn_column < row->cells.size()) entry.fault = number_cell_fault(row->cells[isbn_column]);
    if (header_ && header_->quantity) {
        entry.quantity_place = place(*row, *header_->quantity);
        entry.quantity = field_of(*row, *header_->quantity);
    }
    return entry;
}

std::string workbook_problem_text(const workbook::WorkbookProblem& problem, const std::string& sheet) {
    using Kind = workbook::WorkbookProblem::Kind;
    switch (problem.kind) {
    case Kind::kNotAWorkbook: return std::string(kNotAWorkbook);
    case Kind::kTooLarge: return std::string(kWorkbookTooLarge.view());
    case Kind::kTooManyParts: return std::string(kTooManyParts.view());
    case Kind::kDeclarations: return std::string(kXmlDeclarations);
    case Kind::kTooManyColumns:
        return std::string(kSheetRow) + text::decimal_text(problem.row) + std::string(kTooManyColumns.view());
    case Kind::kTooManyRows: return std::string(kTooManyRows.view());
    case Kind::kNoSuchSheet: {
        std::string names;
        for (const std::string& name : problem.names)
            names += (names.empty() ? "\"" : ", \"") + text::shown_text(name) + "\"";
        return std::string(kNoSuchSheet) + text::shown_text(sheet) + std::string(kSheetsThere) + names;
    }
    }
    return std::string(kNotAWorkbook);
}

}  // namespace driver
