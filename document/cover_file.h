// Cover artwork: one file holding a symbol drawing (render/symbol_drawing.h)
// as a PDF page of its own size, an SVG or an EPS file.
#pragma once

#include <string_view>

#include "host/file_system.h"
#include "render/symbol_drawing.h"

namespace label {

enum class CoverFormat { kPdf, kSvg, kEps };

// "pdf", "svg" or "eps": the format's name as an option gives it and its
// file's extension.
std::string_view cover_format_name(CoverFormat format);

// Writes the drawing and finishes the file.
void write_cover_file(host::OutputFile& file, const SymbolDrawing& drawing, CoverFormat format);

}  // namespace label
