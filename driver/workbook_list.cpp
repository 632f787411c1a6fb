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

// A cell's text without the blanks around it (spaces, TABs, no-break
// spaces), as a list's fields are.
std::string field_of(const std::string& cell) {
    std::string_view text = cell;
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    for (bool trimmed = false; !trimmed;) {
        trimmed = true;
        for (const std::string_view blank : {std::string_view(" "), std::string_view("\t"), kNoBreakSpace}) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = false;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = false;
        }
    }
    return std::string(text);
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

WorkbookListRows::WorkbookListRows(std::string head, host::InputFile& file, const std::string& sheet)
    : bytes_(std::move(head)) {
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
}

std::optional<text::ListRow> WorkbookListRows::next_row() {
    const std::optional<workbook::Row> row = rows_->next();
    if (!row) return std::nullopt;
    text::ListRow list_row;
    list_row.line = row->number;
    for (const Cell& cell : row->cells) {
        list_row.fields.push_back(field_of(cell.text));
        std::string fault = number_cell_fault(cell);
        if (!fault.empty()) {
            list_row.faults.resize(list_row.fields.size());
            list_row.faults.back() = std::move(fault);
        }
    }
    return list_row;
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
