// A drawing (render/symbol_drawing.h) or a sheet's page drawing
// (render/page_drawing.h) as pixels: a grey image on white, at
// a resolution in dots per inch, the drawing's top left corner at the
// image's. Each pixel darkens by the exact part of it a bar covers (a bar's
// edge that falls inside a pixel gives a grey, never a jump to the next
// pixel), the glyphs by their coverage from the font's outlines
// (render/raster_font.h), each placed at its own fraction of a pixel; the
// outlines are stroked in 50 % grey, a line thinner than a pixel as a
// whole row or column of pixels. Plain functions: any thread may call
// them, with one font for all.
#pragma once

#include <string>

#include "render/page_drawing.h"
#include "render/raster_font.h"
#include "render/symbol_drawing.h"

namespace label {

// 0 black to 255 white, a byte a pixel, rows from the top.
struct GreyImage {
    int width = 0, height = 0;
    std::string pixels;
};

// The image's size: the drawing's, rounded up to whole pixels. Every
// shape is drawn where `placement` (mm, render/symbol_drawing.h) puts it
// on that canvas, scaled as PDF scales under a matrix: a glyph across by
// sx and up by sy, an outline's top and bottom sy, its sides sx as thick.
GreyImage raster_drawing(const SymbolDrawing& drawing, const RasterFont& font, double dpi,
                         const ShapeMatrix& placement = {});
// A sheet's page: its shapes under its placement, as its PDF content draws
// them (render/page_drawing.h).
GreyImage raster_page(const PageDrawing& page, const RasterFont& font, double dpi);

}  // namespace label
