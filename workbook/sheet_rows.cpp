/*
 * Turns the cells a sheet reader finds into numbered rows, and their numbers into plain digits.
 * add() places cells in row_, end_row() checks the bounds and makes the row ready, and take()
 * gives out its copies one by one. row_ is both the row being built and the row being given, so
 * every copy must be taken before the next cell is added. Empty cells and rows just move the
 * position, and a bound is enforced when something that is not empty lies past it.
 */
#include "workbook/sheet_rows.h"

#include "workbook/workbook_problem.h"

namespace workbook {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// a + b, held at `most` + 1 so that a repeat count of any size stays past the bound.
std::size_t bounded_sum(std::size_t a, std::size_t b, std::size_t most) {
    // Compares by subtraction, so the sum cannot wrap; a > most is tested first to keep most - a
    // from wrapping.
    return a > most || b > most - a ? most + 1 : a + b;
}

}  // namespace

std::string column_name(std::size_t column) {
    std::string name;
    // Letters count from 1 with no zero digit, hence the n - 1. Column 27: n = 28 gives 'B', then
    // n = 1 gives 'A' before it: "AB".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::optional<std::size_t> reference_column(std::string_view reference) {
    std::size_t column = 0, letters = 0;
    for (char c : reference) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        // "XFD" comes to 16384 and passes, "XFE" to 16385 and does not. Stopping at a fourth
        // letter or past the bound also keeps the product small.
        if (++letters > 3 || column > kMostColumns) return std::nullopt;
    }
    // "3" has no letters; without this test, column - 1 would wrap.
    if (letters == 0) return std::nullopt;
    return column - 1;
}

// Gathers the digits without their point, moves the point by the exponent and keeps what stands
// before it. "9.788473055581E+12" has 13 digits with the point after 1; 1 + 12 = 13, so all are
// whole. Anything that is no plain number, has a fraction or is too long comes back as written,
// with `scientific` set all the same.
std::string number_text(std::string_view value, bool& scientific) {
    scientific = value.find_first_of("eE") != std::string_view::npos;
    std::string_view rest = value;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    std::string digits;
    long point = -1;
    while (!rest.empty() && (is_digit(rest.front()) || (rest.front() == '.' && point < 0))) {
        if (rest.front() == '.') point = static_cast<long>(digits.size());
        else digits += rest.front();
        rest.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 40) return std::string(value);
    if (point < 0) point = static_cast<long>(digits.size());
    long exponent = 0;
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        const bool down = !rest.empty() && rest.front() == '-';
        if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
        if (rest.empty()) return std::string(value);
        for (; !rest.empty() && is_digit(rest.front()); rest.remove_prefix(1)) {
            exponent = exponent * 10 + (rest.front() - '0');
            // Tested at each digit, so a long exponent can neither overflow nor ask for a long run
            // of zeros.
            if (exponent > 40) return std::string(value);
        }
        if (down) exponent = -exponent;
    }
    if (!rest.empty()) return std::string(value);
    // The digits before the point once the exponent has moved it.
    const long whole = point + exponent;
    if (whole > 40) return std::string(value);
    // Digits after the point must all be zero: "3.0" becomes "3", "22.5" stays. A negative `whole`
    // means the number starts with zeros after the point, so every digit is checked.
    for (long i = whole < 0 ? 0 : whole; i < static_cast<long>(digits.size()); ++i)
        if (digits[static_cast<std::size_t>(i)] != '0') return std::string(value);  // a fraction: as written
    std::string text = whole <= 0 ? "" : digits.substr(0, static_cast<std::size_t>(whole));
    // "12E3" has 2 digits and `whole` 5: three zeros are added, "12000".
    if (whole > static_cast<long>(digits.size())) text.append(static_cast<std::size_t>(whole) - digits.size(), '0');
    const std::size_t first = text.find_first_not_of('0');
    // Leading zeros go; nothing left, as for "0.0", is "0", which also loses its minus sign below.
    text = first == std::string::npos ? "0" : text.substr(first);
    return negative && text != "0" ? "-" + text : text;
}

void RowBuilder::add(Cell cell, std::size_t repeat, std::optional<std::size_t> column) {
    // A named column that lies before the next free one is ignored, so cells are not overwritten.
    if (column && *column >= column_) column_ = *column;
    if (cell.kind == Cell::Kind::kEmpty) {
        column_ = bounded_sum(column_, repeat, kMostColumns);
        return;
    }
    if (bounded_sum(column_, repeat, kMostColumns) > kMostColumns)
        throw WorkbookProblem{WorkbookProblem::Kind::kTooManyColumns, next_row_};
    // Fills the gap left by empty cells: after A and three empty ones column_ is 4, and the new
    // cell lands in E.
    row_.cells.resize(column_);
    if (repeat == 1) row_.cells.push_back(std::move(cell));
    else row_.cells.insert(row_.cells.end(), repeat, cell);
    column_ += repeat;
}

void RowBuilder::end_row(std::size_t repeat, std::optional<std::size_t> number) {
    if (number && *number >= next_row_) next_row_ = *number;
    column_ = 0;
    if (row_.cells.empty()) {
        // Held one past the first free row after a full sheet, so trailing empty rows of any
        // number pass without a throw.
        next_row_ = bounded_sum(next_row_, repeat, kMostRows + 1);
        return;
    }
    // Keeps repeat - 1 from wrapping, and the row from being lost as not ready.
    if (repeat == 0) repeat = 1;
    if (bounded_sum(next_row_, repeat - 1, kMostRows) > kMostRows)
        throw WorkbookProblem{WorkbookProblem::Kind::kTooManyRows, next_row_};
    // Both at most their bounds (2^20 rows, 2^14 cells a row): no overflow.
    cells_ += static_cast<std::uint64_t>(row_.cells.size()) * repeat;
    // 16 cells repeated 1,048,576 times come to exactly 2^24 and pass; one cell more throws.
    if (cells_ > kMostSheetCells) throw WorkbookProblem{WorkbookProblem::Kind::kTooManyCells, next_row_};
    row_.number = next_row_;
    repeat_ = repeat;
    // Moves past all the copies at once, while take() counts row_.number through them.
    next_row_ += repeat;
}

Row RowBuilder::take() {
    // Call only when ready(): at 0 the decrement would wrap. Row 5 with a repeat of 3 is given as
    // copies numbered 5 and 6, then moved out as 7, leaving row_ with no cells for the next row.
    if (--repeat_ == 0) {
        // The last copy: the row itself, not a copy.
        Row row = std::move(row_);
        row_ = Row{};
        row_.number = row.number + 1;
        return row;
    }
    Row row = row_;
    ++row_.number;
    return row;
}

}  // namespace workbook
