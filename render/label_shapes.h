// The labels of a sheet's page drawing (render/page_drawing.h) as shapes
// (render/symbol_drawing.h), placed where the page's PDF content places
// them before the page's placement: the classic label's bar lines (render/bar_list.h) and texts
// (render/label_contents.h) under the cell's matrix, and the compact cells'
// (render/compact_label.h). Arguments are in points, as the PDF content's;
// the drawing holds millimetres. Plain functions: any thread may call them.
#pragma once

#include "number/ean13_number.h"
#include "render/symbol_drawing.h"

namespace label {

// The classic label at `scale`, its lower left corner at (x, y).
void append_label_shapes(SymbolDrawing& page, const Ean13Number& number, double scale, double x, double y);

// The classic bars of `number`: module j a line one unit wide centred on
// 16 + j, from the guards' or the data bars' bottom up to the bars' top.
void append_classic_bar_shapes(SymbolDrawing& page, const Ean13Number& number, const ShapeMatrix& matrix);
// One line of the classic drawing's width, centred on `at`, from `bottom`
// to `top`, with butt ends (PDF's default cap), as a rectangle.
void append_line_shape(SymbolDrawing& page, const ShapeMatrix& matrix, double at, double bottom, double top);
// A text placed in points.
void append_text_shape(SymbolDrawing& page, const DrawnText& text);
// A rectangle's outline stroked `width` wide, in points; every outline of
// a drawing has one width.
void append_outline_shape(SymbolDrawing& page, const DrawnBar& box, double width);

}  // namespace label
