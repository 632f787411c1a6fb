/*
 * Adds a sheet's labels to a page drawing, working in points and converting to millimetres as each
 * shape is stored. Bars go through a matrix from the classic drawing's units. The two texts get
 * the same scale and offset by hand, since a stored text carries no matrix.
 */
#include "render/label_shapes.h"

#include "render/bar_list.h"
#include "render/label_contents.h"
#include "symbol/ean13_symbol.h"
#include "symbol/millimetres.h"

namespace label {
namespace {

constexpr double mm(double points) { return points / kPointsPerMillimetre; }

}  // namespace

void append_line_shape(SymbolDrawing& page, const ShapeMatrix& matrix, double at, double bottom, double top) {
    // A line is one unit wide, so it starts half a unit left of its centre: at 16 with sx 2 and x
    // 10 it covers 41 to 43 points.
    const double left = matrix.x + matrix.sx * (at - 0.5), low = matrix.y + matrix.sy * bottom;
    page.bars.push_back({mm(left), mm(low), mm(matrix.sx), mm(matrix.sy * (top - bottom))});
}

void append_classic_bar_shapes(SymbolDrawing& page, const Ean13Number& number, const ShapeMatrix& matrix) {
    const SymbolModules modules = ean13_modules(number);
    for (std::size_t j = 0; j < modules.size(); ++j) {
        if (!modules[j].dark) continue;
        append_line_shape(page, matrix, kClassicFirstModuleX + static_cast<double>(j),
                          modules[j].guard ? kClassicGuardBottom : kClassicDataBottom, kClassicBarTop);
    }
}

void append_text_shape(SymbolDrawing& page, const DrawnText& text) {
    page.texts.push_back({mm(text.x), mm(text.y), mm(text.size), text.text, mm(text.spacing), text.line_font});
}

void append_label_shapes(SymbolDrawing& page, const Ean13Number& number, double scale, double x, double y) {
    const ShapeMatrix matrix{scale, scale, x, y};
    append_classic_bar_shapes(page, number, matrix);
    const LabelTexts texts = label_texts(number);
    append_text_shape(page, {x + scale * kCaptionX, y + scale * kCaptionY, scale * texts.caption_size, texts.caption,
                             scale * kCharacterSpacing});
    append_text_shape(page, {x + scale * kDigitLineX, y + scale * kDigitLineY, scale * kTextSize, texts.digits,
                             scale * kCharacterSpacing});
}

void append_outline_shape(SymbolDrawing& page, const DrawnBar& box, double width) {
    page.outlines.push_back({mm(box.x), mm(box.y), mm(box.width), mm(box.height)});
    // Each call overwrites the width for the outlines already there, so calls on one page must
    // agree on it.
    page.outline_width = mm(width);
}

}  // namespace label
