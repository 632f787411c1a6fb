#include "symbol/caption_fit.h"

#include "symbol/helvetica_metrics.h"
#include "text/characters.h"

namespace label {
namespace {

// Glyph widths in thousandths of the font size (symbol/helvetica_metrics.h).
// A glyph the table lacks counts as the widest ASCII one ("@", 1015), so a
// caption never comes out too wide.
constexpr int glyph_width(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return has_helvetica_glyph(byte) ? helvetica_glyph(byte).width : 1015;
}

constexpr double kSpacing = 0.5;  // Tc, unscaled by the font size

// The room the caption of a 13-character ISBN-10 ("84-730555-8-6") takes at
// 10 points, spacing included: a longer caption ends no further right.
// " ISBN " and the text.
constexpr double caption_width(std::string_view word, std::string_view text, double size) {
    int units = 2 * glyph_width(' ');
    std::size_t glyphs = 2;
    for (char c : word) units += glyph_width(c), ++glyphs;
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at))
        units += glyph_width(text::character_size(text, at) == 1 ? text[at] : '\0'), ++glyphs;
    return units * size / 1000 + static_cast<double>(glyphs) * kSpacing;
}
constexpr double kRoom = caption_width("ISBN", "84-730555-8-6", 10);

}  // namespace

int caption_font_tenths(const NumberKind& kind, std::string_view text) {
    const std::string_view word = kind.word;
    // No more bytes than 13 is no more characters either.
    if (kind.caption.kept_size_to_13 ? text.size() <= 13 || text::character_count(text) <= 13
                                     : caption_width(word, text, 10) <= kRoom)
        return 0;
    for (int tenths = 99; tenths > 10; --tenths)
        if (caption_width(word, text, tenths / 10.0) <= kRoom) return tenths;
    return 10;
}

}  // namespace label
