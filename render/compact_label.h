// The compact drawing of a label, for cells too small for the classic one
// at 80 % of the nominal module: the symbol (symbol/ean13_symbol.h) and its
// texts laid out for the cell. The symbol takes the largest module the
// cell's width allows with its quiet zones (11 modules left, 7 right), its
// bars as tall as the height allows below the caption, the digits under the
// bars; all ink, the glyphs' real extents counted, at least 1 mm inside the
// cell's edges (a printer's misregistration): a caption too long for the
// layout's size is set smaller.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/bar_forms.h"
#include "render/label_lines.h"
#include "render/symbol_drawing.h"
#include "number/ean13_number.h"

namespace label {

struct CompactLayout {
    double module = 0;        // points
    double bar_scale_y = 0;   // of the classic bars' heights
    double caption_size = 0;  // points: the largest a caption is set in
    double digit_size = 0;    // points
    double cell_width = 0, cell_height = 0;  // points
    int add_on_modules = 0;   // the add-on's (20 or 47) the layout has room for; 0 for none
    // Text lines above the caption (render/label_lines.h), in their sizes,
    // and where a cell is larger than such a label needs (its module at
    // most a point, its bars at most the classic label's), the drawing's
    // move right and down into the cell's middle (points).
    std::vector<LineStyle> lines;
    double offset_x = 0, offset_y = 0;
};

// The layout for a cell of `width` by `height` points, or nothing when the
// cell cannot hold a module of 0.264 mm, bars of 10 mm and texts of 6 points.
// With `add_on_modules`, the symbol's right quiet zone gives way to the gap,
// the add-on and its own quiet zone (symbol/add_on.h).
// With `lines`, text lines of those kinds go above the caption, as large as
// the cell allows between the scales of render/label_lines.h.
std::optional<CompactLayout> compact_layout(double width, double height, int add_on_modules = 0,
                                            std::span<const LineKind> lines = {});

// The smallest cell, in mm (tenths, rounded up), that compact_layout()
// takes with `lines` and no add-on, at least `width` mm wide: the narrowest
// the symbol allows, or `width`, and the height the lines then need.
struct CellSize {
    double width = 0, height = 0;
};
CellSize smallest_cell_with_lines(std::span<const LineKind> lines, double width);

// The smallest cell, in mm, that compact_layout() takes, and the narrowest
// that takes it with a two-digit or a five-digit add-on (tenths of a mm).
inline constexpr double kSmallestCompactWidthMm = 31.9, kSmallestCompactHeightMm = 16.9;
inline constexpr double kSmallestTwoDigitAddOnWidthMm = 39, kSmallestFiveDigitAddOnWidthMm = 46.1;

// A text of the cell, in points: its size, its start on the baseline, and
// what it shows (a prefix of plain ASCII, then the caption's own text).
struct PlacedText {
    double size, x, y;
    std::string prefix, text;
};
// Where a cell whose lower left corner is at (x, y) has its drawing: the
// classic bars (render/bar_list.h) under the matrix [module 0 0 scale_y x
// y], the add-on's lines at their middles in the same units (from the
// guards' bottom to add_on_top), the texts in points, and the text lines'
// room: from lines_top down, lines_width across from lines_left.
struct CompactPlacement {
    double module = 0, scale_y = 0, x = 0, y = 0;
    double add_on_top = 0;
    std::vector<double> add_on_lines;
    std::vector<PlacedText> texts;
    double lines_left = 0, lines_width = 0, lines_top = 0;
};
// The number's add-on, if it has one, needs a layout made for it.
CompactPlacement compact_placement(const CompactLayout& layout, double x, double y, const Ean13Number& number);

// The cell's text lines (one for each of the layout's, UTF-8), placed above
// its caption.
std::vector<PlacedLine> compact_lines(const CompactLayout& layout, const CompactPlacement& place,
                                      std::span<const LabelLine> lines);

// Appends the cell's drawing, placed, with its placed lines, as PDF content,
// its bars the sheet's shared forms (render/bar_forms.h), or as shapes of a
// page drawing.
void append_compact_contents(std::string& out, BarFormsUsed& used, const CompactPlacement& place,
                             const Ean13Number& number, std::span<const PlacedLine> lines = {});
void append_compact_shapes(SymbolDrawing& page, const CompactPlacement& place, const Ean13Number& number,
                           std::span<const PlacedLine> lines = {});

}  // namespace label
