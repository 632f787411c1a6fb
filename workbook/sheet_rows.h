// A worksheet's rows as the reader gives them: each row that holds a cell,
// numbered as the spreadsheet numbers it, with its cells from column A to
// its last one that is not empty. Rows and cells a workbook writes once with
// a repeat count (OpenDocument's number-rows-repeated and
// number-columns-repeated) come as many times; empty ones cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

struct Cell {
    enum class Kind { kEmpty, kText, kNumber };
    Kind kind = Kind::kEmpty;
    // A text cell's text, its first kCellKeptBytes (a cell's paragraphs
    // joined by LF). A number cell's value: a whole number as its digits
    // ("9788473055581", however the file writes it), any other as written.
    std::string text;
    // A number written or shown in scientific notation ("9,78847E+12"): its
    // digits may be fewer than the ISBN had.
    bool scientific = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Row {
    std::size_t number = 0;  // from 1
    std::vector<Cell> cells;
};

// A column's letters, from 0: "A", ..., "Z", "AA", ...
std::string column_name(std::size_t column);
// The column of a cell reference ("B3"): from 0; none where it has no letters
// or they pass kMostColumns.
std::optional<std::size_t> reference_column(std::string_view reference);

// A number as a workbook writes it ("9788473055581", "9.788473055581E+12",
// "3") made the cell's text: see Cell::text. Whether it was written in
// scientific notation goes to `scientific`.
std::string number_text(std::string_view value, bool& scientific);

// Puts a row together a cell at a time, and holds the one row ready to be
// taken with its repeat count.
class RowBuilder {
public:
    // A cell, `repeat` times, at the next column (or at `column`, from 0,
    // where the file names it). A cell that is not empty past kMostColumns
    // throws kTooManyColumns.
    void add(Cell cell, std::size_t repeat, std::optional<std::size_t> column = std::nullopt);
    // The row ends: it is ready when it holds a cell; `repeat` rows alike
    // (or the row numbered `number`, where the file names it). A row that is
    // not empty past kMostRows throws kTooManyRows; one that would take the
    // sheet's cells, each repeat counted, past kMostSheetCells throws
    // kTooManyCells, before any of its copies is made.
    void end_row(std::size_t repeat, std::optional<std::size_t> number = std::nullopt);
    bool ready() const { return repeat_ > 0; }
    // The ready row, once of its repeat count.
    Row take();

private:
    std::size_t column_ = 0;
    std::size_t next_row_ = 1;
    Row row_;
    std::size_t repeat_ = 0;
    std::uint64_t cells_ = 0;  // given so far, each repeat counted
};

}  // namespace workbook
