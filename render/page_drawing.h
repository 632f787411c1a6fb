// A sheet's page as one plain value that every renderer draws alike: the
// paper, its cells (each cell's number with its drawing placed in points,
// the classic one under its cell's matrix or the compact one laid out in its
// cell with its text lines), a test print's outlines, and over all of it
// the placement of the printer's correction, shift and scale under one
// matrix, as the PDF's page matrix holds it. The sheet's PDF content is
// written from it (PageContentsWriter, below), its preview's pixels
// (render/raster_drawing.h, raster_page) and any other renderer's from its
// shapes (page_shapes, below) under the same placement. Plain values and
// functions: any thread may call them, on drawings of its own or shared
// unchanged (a PDF renderer, below, is one thread's).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "number/ean13_number.h"
#include "render/bar_forms.h"
#include "render/compact_label.h"
#include "render/label_lines.h"
#include "render/symbol_drawing.h"

namespace label {

// One cell's label, in the page's points (y upwards from the paper's foot).
struct PageCell {
    int cell = 0;  // its place on the page, counted from 0 as the template counts them
    Ean13Number number;
    // The classic drawing (render/label_contents.h) under this matrix from
    // its units, one scale both ways, where `compact` is empty.
    ShapeMatrix classic;
    // Or the compact drawing as placed in its cell (render/compact_label.h),
    // and its text lines.
    std::optional<CompactPlacement> compact;
    std::vector<PlacedLine> lines;
};

struct PageDrawing {
    double width = 0, height = 0;  // the paper, in mm
    // The printer's correction: the page's points to the paper's, all of
    // the page under it; the identity where there is none.
    ShapeMatrix placement;
    std::vector<PageCell> cells;
    // A test print's cell outlines in points, stroked `outline_width`
    // points wide in 50 % grey; none on a plain sheet.
    std::vector<DrawnBar> outlines;
    double outline_width = 0;
};

// The PDF renderer: writes a document's page drawings one after another as
// content streams, each the placement's matrix (where it is not the
// identity) around every cell's drawing, its bars the document's shared
// forms (render/bar_forms.h, those named noted in `used`), then the
// outlines. It keeps each place's classic matrix as last written, to write
// it again as it is where the next page's cell there has the same (a
// sheet's cells keep theirs from page to page). A writer is its owner's
// thread's.
class PageContentsWriter {
public:
    void append(std::string& out, BarFormsUsed& used, const PageDrawing& page);

private:
    struct CellStart {
        ShapeMatrix matrix;
        std::string text;  // "q sx 0 0 sy x y cm\n"
    };
    const std::string& cell_start(const PageCell& cell);
    std::vector<CellStart> cell_starts_;  // by place
};

// The page's cells and outlines as shapes in mm (render/label_shapes.h),
// the paper's size the drawing's, before the placement.
SymbolDrawing page_shapes(const PageDrawing& page);
// The placement in mm, for those shapes: (x, y) on the paper at (sx x + x,
// sy y + y).
ShapeMatrix placement_millimetres(const PageDrawing& page);

}  // namespace label
