// Sheets of self-adhesive labels: the paper and the grid of cells, as label
// makers sell them. Positions are measured from the sheet's top left corner
// in millimetres; cells are filled row by row, left to right, top to bottom.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/decimal_values.h"

#include "symbol/millimetres.h"

namespace label {

struct SheetTemplate {
    std::string name;
    // cells a page, where it cannot overflow (the grid is not yet checked)
    long cells() const { return static_cast<long>(columns) * rows; }
    std::string paper;  // "A4" or "Letter"
    double paper_width = 0, paper_height = 0;  // mm
    int columns = 0, rows = 0;
    double label_width = 0, label_height = 0;  // mm
    double left = 0, top = 0;                  // the first cell's top left corner, mm
    double column_pitch = 0, row_pitch = 0;    // mm from one cell to the next
    std::vector<std::string> codes;            // the makers' codes it answers to, in lower case
};

// The built-in templates, in the order `--templates` lists them.
const std::vector<SheetTemplate>& builtin_sheet_templates();

// A roll's paper: every page the size of one label.
inline constexpr std::string_view kRollPaper = "roll";

// A built-in name or maker's code (in any case), "roll:WIDTHxHEIGHT" (mm,
// a page a label), or "PAPER:COLSxROWS:WIDTHxHEIGHT[:LEFT,TOP[:HPITCH,VPITCH]]"
// in mm (PAPER "a4" or "letter"; the margins default to a grid centred on the
// paper, the pitches to the label size). Sizes take a decimal comma or point
// ("70,5x37"); a pair of margins or pitches is read as text/decimal_values.h
// reads a pair ("7,25;15,15" or "7.25,15.15"). Empty when the text is
// neither, or when one of its pairs reads two ways.
std::optional<SheetTemplate> sheet_template(std::string_view text);

// A custom template's pair of margins or pitches that reads two ways
// ("a4:3x8:70x37:0,5"): the text before and after that pair, and its two
// readings. Empty for any other text.
struct AmbiguousTemplate {
    std::string before, after;
    std::array<text::PairReading, 2> readings;
};
std::optional<AmbiguousTemplate> ambiguous_template(std::string_view text);

// Why a template cannot make a sheet of book labels: the grid must fit the
// paper, its cells must not overlap, each must hold a label (the classic
// drawing at a scale whose module is at least 0.75 points, 80 % of EAN-13's
// nominal 0.33 mm, or else the compact one: render/compact_label.h), and a
// page holds at most kMostCellsPerPage cells.
enum class SheetProblem { kNone, kTooManyCells, kOffPaper, kOverlapping, kTooSmall };
inline constexpr long kMostCellsPerPage = 1000;
SheetProblem sheet_template_problem(const SheetTemplate& sheet);

inline constexpr double kSmallestModulePoints = 0.75;  // a label's module is 1 point at 100 %

// The scale a label is drawn at in a cell of the template: as large as the
// cell allows, never above 100 %.
double label_scale(const SheetTemplate& sheet);

}  // namespace label
