/*
 * Turns a workbook's sheet into list rows. The constructor gathers the whole file in memory and
 * opens the sheet on those bytes; next_row() then trims one row's cells into fields at each call
 * and marks numbers in scientific notation as faults instead of dropping them.
 * workbook_problem_text() words a WorkbookProblem for the console.
 */
#include "driver/workbook_list.h"

#include "driver/console_texts.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

using workbook::Cell;

// A cell's text without the blanks around it (spaces, TABs, no-break
// spaces), as a list's fields are.
std::string field_of(const std::string& cell) {
    std::string_view text = cell;
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    // Passes repeat until one removes nothing, as blanks may be mixed: for TAB, space, "9" the
    // first pass takes the TAB, the second the space, and the third ends the loop.
    for (bool trimmed = false; !trimmed;) {
        trimmed = true;
        for (const std::string_view blank : {std::string_view(" "), std::string_view("\t"), kNoBreakSpace}) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = false;
            if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = false;
        }
    }
    return std::string(text);
}

// A number stored or shown in scientific notation is never taken, even
// where its digits make a valid ISBN: they may be rounded ones, another
// book's. (A number that lost its leading 0 is told as a text export's is.)
std::string number_cell_fault(const Cell& cell) {
    if (cell.kind != Cell::Kind::kNumber || !cell.scientific) return "";
    return ": " + text::shown_text(cell.text) + std::string(kScientificNumber);
}

}  // namespace

WorkbookListRows::WorkbookListRows(std::string head, host::InputFile& file, const std::string& sheet)
    : bytes_(std::move(head)) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (;;) {
        const std::size_t at = bytes_.size();
        // Tested before each read, so a file of exactly the limit still passes, its next read
        // giving 0.
        if (at > workbook::kMostFileBytes) throw workbook::WorkbookProblem{workbook::WorkbookProblem::Kind::kTooLarge};
        bytes_.resize(at + kBlock);
        const std::size_t count = file.read(bytes_.data() + at, kBlock);
        // A short read is no end of the file: the buffer shrinks to what came, and only a count of
        // 0 stops the loop.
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
            // A fault shares its field's index. With one in the third cell only, faults holds two
            // empty texts and then the fault; a row without any leaves it empty.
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
    // Reached only by a kind the switch does not name.
    return std::string(kNotAWorkbook);
}

}  // namespace driver
