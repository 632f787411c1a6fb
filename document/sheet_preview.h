// A preview of a sheet's pages as PNG images: each page drawn from the same
// page drawing as the sheet's PDF content (document/sheet_file.h,
// render/page_drawing.h: the cells where the template puts them, each
// label's bars and texts, the outlines, under the printer's shift and
// scale), rasterized (render/raster_drawing.h) at a screen's resolution.
// Plain functions: any thread may call them, with one font for all.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/sheet_file.h"
#include "document/sheet_template.h"
#include "number/ean13_number.h"
#include "render/page_drawing.h"
#include "render/raster_font.h"

namespace label {

// A screen's resolution: a page's millimetre as a screen shows it at 100 %.
inline constexpr double kPreviewDpi = 96;

// The most pixels a page's preview may have: a Letter or A4 page at
// 1200 dpi, and a little more. Drawing one takes some six bytes a pixel
// (its coverage, its grey bytes, their PNG), so this keeps a preview under
// a gigabyte; a larger one is refused before anything is drawn.
inline constexpr int kMostPreviewMegapixels = 150;
inline constexpr double kMostPreviewPixels = kMostPreviewMegapixels * 1e6;

// The pixels of a page of `sheet` at `dpi`, as its preview draws it.
double preview_page_pixels(const SheetTemplate& sheet, double dpi);

// A page drawing (SheetFile::draw_pages) as a PNG file's bytes.
std::string page_png(const PageDrawing& page, const RasterFont& font, double dpi = kPreviewDpi);

// A label of a sheet, the cells in a row it fills, and its text lines
// (one for each of the sheet's line kinds, or none).
struct SheetLabel {
    Ean13Number number;
    int copies = 1;
    std::vector<LabelLine> lines = {};
};

// Page `page` (counted from 1) of the sheet `labels` fill on `sheet` from
// cell `empty_cells` + 1 with `marks`, as PNG bytes: the page the sheet's
// PDF would have, drawn without writing it. A label the cells cannot hold
// (SheetFile::holds) is left out, and the labels past the sheet's bounds;
// a page past the last one is empty paper. With `lines`, every cell has
// text lines of those kinds (SheetFile's). The template has been checked
// (sheet_template_problem, with the same lines).
std::string sheet_page_png(const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks,
                           const std::vector<SheetLabel>& labels, int page, const RasterFont& font,
                           double dpi = kPreviewDpi, std::span<const LineKind> lines = {});

}  // namespace label
