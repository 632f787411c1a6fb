#include "symbol/caption_fit.h"

#include <array>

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

// glyph_width by byte, looked up without a test.
constexpr std::array<short, 256> kGlyphWidths = [] {
    std::array<short, 256> widths{};
    for (int byte = 0; byte < 256; ++byte)
        widths[static_cast<std::size_t>(byte)] = static_cast<short>(glyph_width(static_cast<char>(byte)));
    return widths;
}();

// The glyphs of " ISBN " and the text, and the sum of their widths: what
// the caption's room at any size follows from. An ASCII byte is a
// character of its own, as nearly every caption's are; a character beyond
// counts as a glyph the table lacks.
struct CaptionGlyphs {
    int units = 0;
    std::size_t count = 0;
};
constexpr CaptionGlyphs caption_glyphs(std::string_view word, std::string_view text) {
    CaptionGlyphs glyphs{2 * glyph_width(' '), 2 + word.size()};
    for (char c : word) glyphs.units += kGlyphWidths[static_cast<unsigned char>(c)];
    for (std::size_t at = 0; at < text.size(); ++glyphs.count) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t size = byte < 0x80 ? 1 : text::character_size(text, at);
        glyphs.units += size == 1 ? kGlyphWidths[byte] : glyph_width('\0');
        at += size;
    }
    return glyphs;
}

// The room the caption takes at `size` points, spacing included.
constexpr double caption_width(const CaptionGlyphs& glyphs, double size) {
    return glyphs.units * size / 1000 + static_cast<double>(glyphs.count) * kSpacing;
}

// The room of a 13-character ISBN-10's caption ("84-730555-8-6") at 10
// points: a longer caption ends no further right.
constexpr double kRoom = caption_width(caption_glyphs("ISBN", "84-730555-8-6"), 10);

constexpr bool fits(const CaptionGlyphs& glyphs, int tenths) { return caption_width(glyphs, tenths / 10.0) <= kRoom; }

// The largest size from 9.9 down to 1.1 points at which the caption fits,
// else 1 point. The width grows with the size, so the size the widths
// give is looked for only a step or two around.
int largest_fitting_tenths(const CaptionGlyphs& glyphs) {
    const double estimate = (kRoom - static_cast<double>(glyphs.count) * kSpacing) * 10000 / glyphs.units;
    int tenths = estimate >= 99 ? 99 : estimate <= 10 ? 10 : static_cast<int>(estimate);
    while (tenths < 99 && fits(glyphs, tenths + 1)) ++tenths;
    while (tenths > 10 && !fits(glyphs, tenths)) --tenths;
    return tenths;
}

}  // namespace

int caption_font_tenths(const NumberKind& kind, std::string_view text) {
    const bool kept_to_13 = kind.caption.kept_size_to_13;
    // No more bytes than 13 is no more characters either.
    if (kept_to_13 && text.size() <= 13) return 0;
    const CaptionGlyphs glyphs = caption_glyphs(kind.word, text);
    const std::size_t characters = glyphs.count - 2 - kind.word.size();
    if (kept_to_13 ? characters <= 13 : fits(glyphs, 100)) return 0;
    return largest_fitting_tenths(glyphs);
}

}  // namespace label
