// A document's pages as a printer that is sent pixels draws them
// (host/printer.h, PrintPages): a sheet's or roll's page drawings, or a
// cover's or calibration page's one drawing, rendered by the raster
// renderer (render/raster_drawing.h) a band of rows at a time at the
// printer's resolution, the paper's top left corner at the image's and the
// printer's correction in each page drawing's placement, as its PDF has it.
//
// Threads: the pages handed on are drawn on the thread that prints; they
// hold their drawings to themselves, and share the font unchanged.
#pragma once

#include <memory>
#include <vector>

#include "host/printer.h"
#include "render/page_drawing.h"
#include "render/raster_font.h"
#include "render/symbol_drawing.h"

namespace driver {

// Each band is, pixel for pixel, the same rows of the page's whole image
// as raster_page (a sheet's page) or raster_drawing (one drawing) gives.
// The font is shared, never changed.
host::PrintPages sheet_print_pages(std::vector<label::PageDrawing> pages, std::shared_ptr<const label::RasterFont> font);
host::PrintPages drawing_print_pages(label::SymbolDrawing drawing, std::shared_ptr<const label::RasterFont> font);

}  // namespace driver
