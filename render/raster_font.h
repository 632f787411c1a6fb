// A font's outlines for drawings made of pixels (render/raster_drawing.h):
// a TrueType or OpenType file (CFF outlines too) read by stb_truetype, one
// with Helvetica's widths (URW's Nimbus Sans, Arial). Texts are placed by
// Helvetica's own metrics (symbol/helvetica_metrics.h), as the PDF's
// readers place the base-14 font; the file gives the glyphs' shapes, and
// the advances of characters beyond ASCII. Once made, a font is not
// changed: any number of threads may draw with it at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace label {

class RasterFont {
public:
    // The font in a file's bytes, or nothing when they hold none stb_truetype
    // takes. (Its parser trusts the tables' offsets: the file is one the
    // system or the user installed, never one a list names.)
    static std::optional<RasterFont> from_bytes(std::string bytes);

    RasterFont(RasterFont&&) noexcept;
    RasterFont& operator=(RasterFont&&) noexcept;
    ~RasterFont();

    // The glyph of `c`, or 0 when the font has none.
    int glyph(char32_t c) const;
    // A glyph's advance in ems.
    double advance(int glyph) const;
    // A glyph's coverage (0 to 255, a byte a pixel, rows downwards) at a
    // size of `pixels_x` to the em across and `pixels_y` up (the same but
    // under a scale that is not), its origin moved right and down by the
    // fractions `shift_x`, `shift_y` of a pixel: its box's top left corner
    // from the origin, in whole pixels.
    struct Coverage {
        int left = 0, top = 0, width = 0, height = 0;
        std::string pixels;
    };
    Coverage coverage(int glyph, double pixels_x, double pixels_y, double shift_x, double shift_y) const;

private:
    struct Parsed;
    explicit RasterFont(std::unique_ptr<Parsed> parsed);
    std::unique_ptr<Parsed> parsed_;
};

}  // namespace label
