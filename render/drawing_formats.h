// A symbol drawing (render/symbol_drawing.h) in the formats a layout program
// places: a PDF page's content (points, the caller frames the page), an SVG
// document (sizes in millimetres) and an EPS file (points, its bounding box
// the canvas). Each paints the canvas white first, so the quiet zones stay
// light on any cover's colour, then the bars and texts in black.
#pragma once

#include <string>

#include "render/symbol_drawing.h"

namespace label {

// The page's content stream, for a page of drawing.width by drawing.height
// mm with the Helvetica font as /F1.
std::string pdf_drawing_contents(const SymbolDrawing& drawing);
std::string svg_document(const SymbolDrawing& drawing);
std::string eps_document(const SymbolDrawing& drawing);

}  // namespace label
