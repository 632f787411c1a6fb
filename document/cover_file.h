// Cover artwork: one file holding a symbol drawing (render/symbol_drawing.h)
// as a PDF page of its own size, an SVG or an EPS file, or a PNG image of
// it at a resolution (render/raster_drawing.h).
#pragma once

#include <string_view>

#include "host/file_system.h"
#include "render/raster_font.h"
#include "render/symbol_drawing.h"

namespace label {

enum class CoverFormat { kPdf, kSvg, kEps, kPng };

// "pdf", "svg", "eps" or "png": the format's name as an option gives it and
// its file's extension.
std::string_view cover_format_name(CoverFormat format);

// What a PNG is drawn with: the font, and the dots per inch (by default
// a print shop's resolution).
inline constexpr double kCoverDpi = 300;
struct CoverRaster {
    const RasterFont* font = nullptr;
    double dpi = kCoverDpi;
};

// Writes the drawing and finishes the file; a PNG needs `raster`'s font.
void write_cover_file(host::OutputFile& file, const SymbolDrawing& drawing, CoverFormat format,
                      const CoverRaster& raster = {});

}  // namespace label
