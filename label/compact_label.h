// The compact drawing of a label, for cells too small for the classic one
// at 80 % of the nominal module: the same symbol and texts laid out for the
// cell. The symbol takes the largest module the cell's width allows with its
// quiet zones (11 modules left, 7 right), its bars as tall as the height
// allows below the caption, the digits under the bars; everything at least
// 1 mm inside the cell's edges (a printer's misregistration).
#pragma once

#include <optional>
#include <string>

#include "label/bar_list.h"
#include "label/ean13_number.h"

namespace label {

struct CompactLayout {
    double module = 0;        // points
    double bar_scale_y = 0;   // of the classic bars' heights
    double caption_size = 0;  // points
    double digit_size = 0;    // points
    double cell_width = 0, cell_height = 0;  // points
};

// The layout for a cell of `width` by `height` points, or nothing when the
// cell cannot hold a module of 0.264 mm, bars of 10 mm and texts of 6 points.
std::optional<CompactLayout> compact_layout(double width, double height);

// The smallest cell, in mm, that compact_layout() takes.
inline constexpr double kSmallestCompactWidthMm = 31.9, kSmallestCompactHeightMm = 16.9;

// Appends the drawing of a cell whose lower left corner is at (x, y).
void append_compact_contents(std::string& out, const CompactLayout& layout, double x, double y,
                             const Ean13Number& number, const BarList& bars);

}  // namespace label
