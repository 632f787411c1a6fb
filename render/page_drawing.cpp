/*
 * Turns one page value into two renderings that must agree: PDF content text, and shapes in
 * millimetres. The PDF path wraps the whole page in its placement matrix and writes cells first,
 * outlines last. The shape path leaves the placement out, so a caller has to apply
 * placement_millimetres() to what page_shapes() returns. Only the PDF writer keeps state between
 * pages, the matrix text of each classic cell.
 */
#include "render/page_drawing.h"

#include "render/label_contents.h"
#include "render/label_shapes.h"
#include "symbol/millimetres.h"
#include "text/number_text.h"

namespace label {
namespace {

// Dimensions in points as a sheet writes them: at most three decimals.
void append_points(std::string& out, double value) { text::append_dimension(out, value, 3); }

}  // namespace

// The returned reference holds only until the next call, since growing the vector can move its
// strings. Empty text marks a place not yet written; without that test a cell whose matrix equals
// the default one would get no matrix line at all.
const std::string& PageContentsWriter::cell_start(const PageCell& cell) {
    const auto place = static_cast<std::size_t>(cell.cell);
    if (place >= cell_starts_.size()) cell_starts_.resize(place + 1);
    CellStart& start = cell_starts_[place];
    if (start.text.empty() || start.matrix != cell.classic) {
        start.matrix = cell.classic;
        start.text = "q ";
        append_points(start.text, cell.classic.sx);
        start.text += " 0 0 ";
        append_points(start.text, cell.classic.sy);
        start.text += ' ';
        append_points(start.text, cell.classic.x);
        start.text += ' ';
        append_points(start.text, cell.classic.y);
        start.text += " cm\n";
    }
    return start.text;
}

void PageContentsWriter::append(std::string& out, BarFormsUsed& used, const PageDrawing& page) {
    const bool placed = page.placement != ShapeMatrix{};
    if (placed) {
        out += "q ";
        // A scale to six decimals: a hundredth of a per cent exactly.
        text::append_dimension(out, page.placement.sx, 6);
        out += " 0 0 ";
        text::append_dimension(out, page.placement.sy, 6);
        out += ' ';
        append_points(out, page.placement.x);
        out += ' ';
        append_points(out, page.placement.y);
        out += " cm\n";
    }
    for (const PageCell& cell : page.cells) {
        if (cell.compact) {
            append_compact_contents(out, used, *cell.compact, cell.number, cell.lines);
            continue;
        }
        // Opens a "q" that the "Q" below closes, so one cell's matrix never scales the next.
        out += cell_start(cell);
        append_label_text(out, cell.number);
        append_bar_form_uses(out, cell.number, used);
        out += "Q\n";
    }
    if (!page.outlines.empty()) {
        // The width as a sheet writes it, a part of a point without its
        // leading zero (".25").
        std::string width = text::dimension_text(page.outline_width, 3);
        // "0.25" becomes ".25", while "1.5" stays as it is.
        if (width.starts_with("0.")) width.erase(0, 1);
        out += "q .5 G ";
        out += width;
        out += " w\n";
        for (const DrawnBar& box : page.outlines) {
            append_points(out, box.x);
            out += ' ';
            append_points(out, box.y);
            out += ' ';
            append_points(out, box.width);
            out += ' ';
            append_points(out, box.height);
            out += " re\n";
        }
        // One stroke paints the rectangles gathered by "re" as a single path.
        out += "S\nQ\n";
    }
    if (placed) out += "Q\n";
}

SymbolDrawing page_shapes(const PageDrawing& page) {
    SymbolDrawing drawing;
    drawing.width = page.width;
    drawing.height = page.height;
    for (const PageCell& cell : page.cells) {
        if (cell.compact) append_compact_shapes(drawing, *cell.compact, cell.number, cell.lines);
        else append_label_shapes(drawing, cell.number, cell.classic.sx, cell.classic.x, cell.classic.y);
    }
    for (const DrawnBar& box : page.outlines) append_outline_shape(drawing, box, page.outline_width);
    return drawing;
}

// Dividing x' = sx x + t by the points in a millimetre changes only t: a shift of 72 points
// becomes 25.4 mm, the scales stay.
ShapeMatrix placement_millimetres(const PageDrawing& page) {
    const ShapeMatrix& points = page.placement;
    return {points.sx, points.sy, points.x / kPointsPerMillimetre, points.y / kPointsPerMillimetre};
}

}  // namespace label
