// The symbol and its texts as shapes, for artwork at the standard's
// dimensions (GS1 General Specifications, ISO/IEC 15420): bars as
// rectangles and texts placed in Helvetica, in millimetres from the lower
// left corner. One drawing is rendered as PDF, SVG or EPS
// (render/drawing_formats.h) or as pixels (render/raster_drawing.h). A
// sheet's page is such a drawing too, of every cell's label as the sheet's
// PDF places it (render/label_shapes.h), for the raster renderer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "number/ean13_number.h"
#include "symbol/win_ansi.h"

namespace label {

// A matrix of scales and a move, as PDF's "sx 0 0 sy x y cm": (u, v) to
// (x + sx u, y + sy v). A cell's from its drawing's units to the page's
// points (render/label_shapes.h), a page's printer correction
// (render/page_drawing.h), a drawing's placement on its canvas
// (render/raster_drawing.h).
struct ShapeMatrix {
    double sx = 1, sy = 1, x = 0, y = 0;
    bool operator==(const ShapeMatrix&) const = default;
};

struct DrawnBar {
    double x, y, width, height;
};
struct DrawnText {
    double x, y, size;  // the baseline's start; the font's size (its em)
    std::string text;   // UTF-8
    double spacing = 0; // added to every character's advance (the classic label's); 0 in artwork
    // A sheet's text line (render/label_lines.h): its font, whose
    // WinAnsiEncoding holds every character of `text`; none for the others.
    std::optional<TextFont> line_font = std::nullopt;
};
struct SymbolDrawing {
    double width = 0, height = 0;  // the canvas: symbol, quiet zones and the ink of its texts
    std::vector<DrawnBar> bars;
    std::vector<DrawnText> texts;
    std::string title;  // the caption, for the formats that name their content
    // A sheet's test-print outlines: rectangles stroked in grey; none in artwork.
    std::vector<DrawnBar> outlines;
    double outline_width = 0;
};

// Magnifications a cover takes, in per cent of the nominal size.
inline constexpr int kSmallestCoverPercent = 80, kLargestCoverPercent = 200;

// The number's symbol (symbol/ean13_symbol.h, with its add-on, if any) at
// `percent`: module 0.33 mm and bars 22.85 mm at 100 %, the guard bars 5
// modules longer, quiet zones of 11 and 7 modules (or the add-on's gap, the
// add-on and its 5), the digits under the bars (37.29 x 25.93 mm in all at
// 100 %, from the digits' baseline), the caption above, no wider than the
// symbol with its quiet zones. The canvas holds all ink, the glyphs' real
// extents counted: below the baseline the round digits' descent, above the
// caption's baseline its capitals' overshoot.
SymbolDrawing cover_drawing(const Ean13Number& number, double percent);

}  // namespace label
