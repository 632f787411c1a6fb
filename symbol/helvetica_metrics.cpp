#include "symbol/helvetica_metrics.h"

#include <algorithm>

namespace label {
namespace {

// Helvetica's font box, bottom and top (the AFM's FontBBox): no glyph of it,
// accented capitals included, reaches further.
constexpr short kFontBottom = -225, kFontTop = 931;

}  // namespace

TextInk text_ink(std::string_view text) {
    GlyphInk ink;
    int at_x = 0;  // thousandths of the em
    double advance = 0;  // summed as width_in_ems() sums it
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (has_helvetica_glyph(c)) {
            const HelveticaGlyph& glyph = helvetica_glyph(c);
            ink.add(at_x, glyph.left, glyph.bottom, glyph.right, glyph.top);
            at_x += glyph.width;
            advance += glyph.width / 1000.0;
        } else {
            ink.add(at_x, 0, kFontBottom, 556, kFontTop);
            at_x += 556;
            advance += 556 / 1000.0;
        }
    }
    return ink.ink(advance);
}

}  // namespace label
