/*
 * Measures a text's ink by setting its glyph boxes one after another: text_ink() keeps the pen's
 * place and add_glyph_ink() widens the box.
 */
#include "symbol/helvetica_metrics.h"

#include <algorithm>

namespace label {
namespace {

// Helvetica's font box, bottom and top (the AFM's FontBBox): no glyph of it,
// accented capitals included, reaches further.
constexpr short kFontBottom = -225, kFontTop = 931;

}  // namespace

void add_glyph_ink(TextInk& ink, int at_x, int left, int bottom, int right, int top) {
    if (right <= left) return;  // a blank
    const double l = (at_x + left) / 1000.0, r = (at_x + right) / 1000.0;
    // The first inked glyph replaces the zeros; min and max against them would stretch the box to
    // the origin.
    if (ink.empty) {
        ink = {ink.advance, l, bottom / 1000.0, r, top / 1000.0, false};
        return;
    }
    ink.left = std::min(ink.left, l);
    ink.right = std::max(ink.right, r);
    ink.bottom = std::min(ink.bottom, bottom / 1000.0);
    ink.top = std::max(ink.top, top / 1000.0);
}

// For "11" the ink runs from 0.101 to (556 + 359) / 1000 = 0.915, and the advance is 1.112.
TextInk text_ink(std::string_view text) {
    TextInk ink;
    int at_x = 0;  // thousandths of the em
    const auto add = [&ink, &at_x](int left, int bottom, int right, int top) {
        add_glyph_ink(ink, at_x, left, bottom, right, top);
    };
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (has_helvetica_glyph(c)) {
            const HelveticaGlyph& glyph = helvetica_glyph(c);
            add(glyph.left, glyph.bottom, glyph.right, glyph.top);
            at_x += glyph.width;
        } else {
            add(0, kFontBottom, 556, kFontTop);
            at_x += 556;
        }
    }
    // width_in_ems() takes the same steps and the same 556 for other characters, so it agrees with
    // `at_x`.
    ink.advance = width_in_ems(text);
    return ink;
}

}  // namespace label
