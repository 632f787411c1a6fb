// Sheets of self-adhesive labels: the paper and the grid of cells, as label
// makers sell them. Positions are measured from the sheet's top left corner
// in millimetres; cells are filled row by row, left to right, top to bottom.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/label_lines.h"
#include "text/decimal_values.h"

#include "symbol/millimetres.h"

namespace label {

// One grid of cells on the page. Most sheets have one; some makers cut
// several grids of one label size into a sheet (gLabels' "Layout"s).
struct SheetGrid {
    int columns = 0, rows = 0;
    double left = 0, top = 0;                // its first cell's top left corner, mm
    double column_pitch = 0, row_pitch = 0;  // mm from one cell to the next
    // its cells, where they cannot overflow (the grid is not yet checked)
    long cells() const { return static_cast<long>(columns) * rows; }
};

struct SheetTemplate {
    std::string name;
    // cells a page, every grid's, where they cannot overflow
    long cells() const {
        long sum = 0;
        for (const SheetGrid& grid : grids) sum += grid.cells();
        return sum;
    }
    std::string paper;  // "A4", "Letter", kRollPaper, or another paper's name
    double paper_width = 0, paper_height = 0;  // mm
    double label_width = 0, label_height = 0;  // mm
    std::vector<SheetGrid> grids;              // filled in turn, each row by row
    std::vector<std::string> codes;            // the makers' codes it answers to, in lower case
    std::string brand;                         // the maker whose codes they are, where known
};

// A page's cell (counted from 0 through every grid in turn; cell <
// sheet.cells()): its grid, column and row, and its top left corner in mm
// from the paper's top left corner.
struct GridCell {
    const SheetGrid& grid;
    long column, row;
};
GridCell grid_cell(const SheetTemplate& sheet, long cell);
struct CellPlace {
    double left, top;
};
CellPlace cell_place(const SheetTemplate& sheet, long cell);

// The built-in templates, in the order `--templates` lists them.
const std::vector<SheetTemplate>& builtin_sheet_templates();

// A roll's paper: every page the size of one label.
inline constexpr std::string_view kRollPaper = "roll";
// A roll of labels of this size (mm), named `name`: a page a label.
SheetTemplate roll_template(std::string name, double width, double height);

// What a maker's name and code are compared by, so that any case, spacing
// and hyphens name one template ("Avery L7160", "avery-l7160"): the text in
// lower case without blanks, hyphens and underscores.
std::string template_key(std::string_view text);

// A built-in name or maker's code (in any case), the maker and code
// (template_key: "Avery L7160"), "roll:WIDTHxHEIGHT" (mm,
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

// Why a template cannot make a sheet of book labels: every grid must fit the
// paper, no two cells may overlap, each must hold a label (the classic
// drawing at a scale whose module is at least 0.75 points, 80 % of EAN-13's
// nominal 0.33 mm, or else the compact one: render/compact_label.h), and a
// page holds at most kMostCellsPerPage cells. With text `lines`, each must
// hold the compact drawing with those lines above it.
enum class SheetProblem { kNone, kTooManyCells, kOffPaper, kOverlapping, kTooSmall, kTooSmallForLines };
inline constexpr long kMostCellsPerPage = 1000;
SheetProblem sheet_template_problem(const SheetTemplate& sheet, std::span<const LineKind> lines = {});

inline constexpr double kSmallestModulePoints = 0.75;  // a label's module is 1 point at 100 %

// The scale a label is drawn at in a cell of the template: as large as the
// cell allows, never above 100 %.
double label_scale(const SheetTemplate& sheet);

}  // namespace label
