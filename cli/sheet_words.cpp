/*
 * Turns what a sheet job reports into console text, returning strings and printing nothing.
 * ConsoleSink asks for the words of headers, verdicts and warnings as they arrive, and
 * run_one_sheet for those of refused columns and workbooks. The functions keep nothing between
 * calls and can be used in any order.
 */
#include "cli/sheet_words.h"

#include <span>

#include "cli/console_texts.h"
#include "cli/list_advice.h"
#include "cli/not_valid_report.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/sheet_rows.h"

namespace driver {
namespace {

std::string count_text(std::size_t value) { return text::decimal_text(static_cast<std::uint64_t>(value)); }

}  // namespace

std::string place_words(const RowPlace& place) {
    switch (place.source) {
    case RowPlace::Source::kWorkbookCell:
        // The row is shown as it stands, while the column counts from 0 and becomes letters:
        // column 1 is B.
        return std::string(kSheetRow) + text::decimal_text(place.line) + std::string(kSheetColumn) +
               workbook::column_name(place.column);
    case RowPlace::Source::kPageRow:  // the page's rows as a list's lines after its header
        return std::string(kSheetLine) + text::decimal_text(place.line + 2);
    case RowPlace::Source::kListLine: break;
    }
    return std::string(kSheetLine) + text::decimal_text(place.line);
}

std::string refusal_words(const RowVerdict& verdict) {
    using Kind = RowVerdictKind;
    const std::string place = place_words(verdict.place);
    // For display only: number_damage_report below is given the text as it was read.
    const std::string shown = text::shown_text(verdict.text);
    switch (verdict.kind) {
    case Kind::kDamagedCell:
    case Kind::kScientificNotation: return place + ": " + shown + std::string(kScientificNumber);
    case Kind::kLostLeadingZero: return place + ": " + number_damage_report(verdict.text);
    // The add-on's message is built from the verdict's detail, not from the row's whole text.
    case Kind::kBadAddOn: return place + ": " + bad_add_on(verdict.detail);
    case Kind::kNotAnIsbn: return place + std::string(kNotAnIsbn) + shown;
    case Kind::kBadQuantity: return place + std::string(kBadQuantity) + shown;
    // The verdict must carry its number for this kind, since it is dereferenced without a test.
    case Kind::kNotValid: return place + ": " + not_valid_report(shown, *verdict.number) + std::string(kAllowInvalidHint);
    case Kind::kNoRoomForAddOn: return place + std::string(kNoRoomForAddOn) + shown;
    // ConsoleSink passes this kind on as well, so it needs words; only the two taken kinds fall
    // through to the empty string.
    case Kind::kTooManyLabels: return place + std::string(kTooLargeSheet);
    case Kind::kUnknownHeader: return place + unknown_header_report();
    case Kind::kTaken:
    case Kind::kTakenNotValid: break;
    }
    return "";
}

// Needs the verdict's number set, and shows the ISBN text held in it instead of the row's own
// text.
std::string not_valid_warning(const RowVerdict& verdict) {
    return std::string(kWarning) + place_words(verdict.place) + ": " +
           not_valid_report(verdict.number->isbn_text, *verdict.number);
}

std::string text_warning_words(const SheetWarning& warning) {
    // Placed by line number alone, with no column. A quote left unclosed has its own ending;
    // otherwise the number of lines it took in is told.
    if (warning.kind == SheetWarning::Kind::kQuote)
        return std::string(kWarning) + std::string(kSheetLine) + text::decimal_text(warning.place.line) +
               (warning.unclosed ? std::string(kQuoteUnclosed)
                                 : std::string(kQuoteLines) + text::decimal_text(warning.quoted_lines) +
                                       std::string(kQuoteLinesEnd));
    // Whatever is neither a quote nor kNotAPrice is worded as unprintable, so a new kind of
    // warning needs its own choice here.
    const std::string_view what = warning.kind == SheetWarning::Kind::kNotAPrice ? kNotAPrice : kUnprintable;
    return std::string(kWarning) + place_words(warning.place) + std::string(what) + text::shown_text(warning.text);
}

std::string header_words(const ListHeader& header) {
    const text::ListColumns& columns = header.columns;
    const bool letters = header.source == RowPlace::Source::kWorkbookCell;
    // The index counts from 0: index 1 is shown as B for a workbook and as 2 for a text list.
    auto column = [&](std::size_t index) { return letters ? workbook::column_name(index) : count_text(index + 1); };
    std::string line = std::string(kHeaderStart) + std::string(kIsbnColumn) + column(columns.isbn);
    // The ISBN column may have no name, and then the brackets are left out rather than shown
    // empty.
    if (!columns.isbn_name.empty()) line += " (" + text::shown_text(columns.isbn_name) + ")";
    if (columns.quantity) {
        line += std::string(kQuantityColumn) + column(*columns.quantity) + " (" + text::shown_text(columns.quantity_name) + ")";
    } else {
        line += kNoQuantityColumn;
    }
    return line;
}

// Reads the names from the lists in text, so a name added there appears in this message without a
// change here.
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

std::string text_columns_words(const TextColumns& columns) {
    std::string line(kWithStart);
    // The names, kinds and indexes run in parallel: entry i of each describes one column, so names
    // and kinds must be at least as long as indexes.
    for (std::size_t i = 0; i < columns.indexes.size(); ++i) {
        if (i > 0) line += ", ";
        // Named as the header line names them: a spreadsheet's by letter.
        line += text::shown_text(columns.names[i]) + std::string(kWithColumn) +
                (columns.workbook ? workbook::column_name(columns.indexes[i]) : count_text(columns.indexes[i] + 1));
        // Added before the closing bracket, so that the price note stays with its own column.
        if (columns.kinds[i] == label::LineKind::kPrice) line += kWithPrice;
        line += ')';
    }
    return line;
}

// Two of the messages end with the number of columns; kNoSuchColumn lists the names there are,
// separated by commas, so that the right one can be picked.
std::string column_problem_words(const ColumnProblem& problem) {
    using Kind = ColumnProblem::Kind;
    const std::string count = std::string(kColumnsCountStart) + count_text(problem.count) + std::string(kColumnsCountEnd);
    switch (problem.kind) {
    case Kind::kPastColumns: return std::string(kWithOption) + std::string(kColumnPast) + problem.name + count;
    case Kind::kNameWithoutHeader:
        return std::string(kWithOption) + std::string(kNoHeaderStart) + text::shown_text(problem.name) +
               std::string(kNoHeaderEnd) + count;
    case Kind::kNoSuchColumn: {
        std::string there;
        for (const std::string& column : problem.columns) {
            if (!there.empty()) there += ", ";
            there += text::shown_text(column);
        }
        return std::string(kWithOption) + std::string(kNoSuchColumn) + text::shown_text(problem.name) +
               std::string(kColumnsThere) + there;
    }
    case Kind::kNone: break;
    }
    return "";
}

std::string workbook_problem_text(const workbook::WorkbookProblem& problem, const std::string& sheet) {
    using Kind = workbook::WorkbookProblem::Kind;
    switch (problem.kind) {
    case Kind::kNotAWorkbook: return std::string(kNotAWorkbook);
    case Kind::kTooLarge: return std::string(kWorkbookTooLarge.view());
    case Kind::kTooManyParts: return std::string(kTooManyParts.view());
    case Kind::kDeclarations: return std::string(kXmlDeclarations);
    case Kind::kTooManyColumns:
        // The one refusal here that names a row, taken from the problem itself.
        return std::string(kSheetRow) + text::decimal_text(problem.row) + std::string(kTooManyColumns.view());
    case Kind::kTooManyRows: return std::string(kTooManyRows.view());
    case Kind::kTooManyCells: return std::string(kTooManySheetCells.view());
    case Kind::kLongToken: return std::string(kLongWorkbookToken.view());
    case Kind::kNoSuchSheet: {
        std::string names;
        // Each name gets its own quotes, with the comma between them: Enero and Febrero become
        // "Enero", "Febrero".
        for (const std::string& name : problem.names)
            names += (names.empty() ? "\"" : ", \"") + text::shown_text(name) + "\"";
        return std::string(kNoSuchSheet) + text::shown_text(sheet) + std::string(kSheetsThere) + names;
    }
    }
    // A kind that matches no case is told as kNotAWorkbook, so the text after the list's path is
    // not left blank.
    return std::string(kNotAWorkbook);
}

}  // namespace driver
