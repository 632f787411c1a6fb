// Why a workbook cannot be read: what the reader throws. Every kind is a
// file the program refuses whole (one console line, no sheet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace workbook {

// The bounds a workbook is read within: bounds on the work a file asks
// for, not on its honest size (the file itself is read where the zip
// reader seeks, never held whole, however long). A real stock sheet is far
// inside each; a hostile file meets one before it costs memory or time.
inline constexpr std::uint64_t kMostPartBytes = 64 * 1024 * 1024;  // a part, as it inflates
// Past kMostPartBytes, the most a part may inflate to for each of its
// compressed bytes: a spreadsheet's XML inflates 10 to 30 times (a sheet of
// 125,000 rows, 3 MB, to 66 MB), a zip bomb's blanks a thousand times. The
// work a file may ask for stays within that many times its own size.
inline constexpr std::uint64_t kMostInflateRatio = 100;
inline constexpr std::size_t kMostParts = 10000;                  // members of the zip
// The largest sheet either format holds (1,048,576 rows, columns A to XFD).
inline constexpr std::size_t kMostRows = 1048576;
inline constexpr std::size_t kMostColumns = 16384;
// Bytes kept of a cell's text: an ISBN or a quantity is far shorter.
inline constexpr std::size_t kCellKeptBytes = 256;
// Cells a sheet may give, each repeat counted (a row of 16384 cells
// repeated a million times is written in a few bytes): a million rows of
// 16 columns; a real stock sheet gives a few hundred thousand.
inline constexpr std::uint64_t kMostSheetCells = std::uint64_t{1} << 24;
// The bytes of one XML token (a start tag with its attributes, a comment):
// expat scans an unfinished token again at every block, so a long one costs
// time as its square; no spreadsheet writes one of a kilobyte.
inline constexpr std::uint64_t kMostTokenBytes = 1024 * 1024;
// Distinct texts of an .xlsx workbook (its shared strings).
inline constexpr std::size_t kMostSharedStrings = kMostRows;

struct WorkbookProblem {
    enum class Kind {
        kNotAWorkbook,    // no zip, a damaged one, or neither OpenDocument nor Office Open XML
        kTooLarge,        // a part past its bound (workbook/zip_archive.h)
        kTooManyParts,    // past kMostParts
        kDeclarations,    // a DOCTYPE (entity declarations): no spreadsheet writes one
        kTooManyColumns,  // a cell past kMostColumns; `row` names its row
        kTooManyRows,     // a row past kMostRows, or too many shared strings
        kTooManyCells,    // a sheet's cells, repeats counted, past kMostSheetCells
        kLongToken,       // an XML token past kMostTokenBytes
        kNoSuchSheet,     // `names`: the sheets there are, in order
    };
    Kind kind;
    std::size_t row = 0;
    std::vector<std::string> names = {};
};

}  // namespace workbook
