/*
 * Compiles stb_truetype privately into this unit and uses it to turn a font file's bytes into
 * glyph coverage. A font is parsed once, in from_bytes; a character is then mapped to a glyph
 * index, which the advance and coverage calls take. They share one heap-held Parsed, whose em
 * converts between the font's units and ems.
 */
#include "render/raster_font.h"

#include <cstdlib>
#include <new>

namespace {

// stb's allocations: memory that runs out ends the drawing as it ends any
// other work.
void* font_memory(std::size_t size) {
    void* memory = std::malloc(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

// Both macros must stand before the include, or stb_truetype defines its own with plain malloc and
// free.
#define STBTT_malloc(size, user) ((void)(user), font_memory(size))
#define STBTT_free(memory, user) ((void)(user), std::free(memory))
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace label {

struct RasterFont::Parsed {
    // Stays unchanged while info is in use; moving a RasterFont moves just the pointer to Parsed,
    // so info's pointers stay valid.
    std::string bytes;  // the font's tables, which info points into
    stbtt_fontinfo info{};
    float em = 0;       // the font's units to the em
};

// Defined here, where Parsed is complete, as unique_ptr needs to delete it.
RasterFont::RasterFont(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
RasterFont::RasterFont(RasterFont&&) noexcept = default;
RasterFont& RasterFont::operator=(RasterFont&&) noexcept = default;
RasterFont::~RasterFont() = default;

std::optional<RasterFont> RasterFont::from_bytes(std::string bytes) {
    auto parsed = std::make_unique<Parsed>();
    parsed->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(parsed->bytes.data());
    // The smallest font file is far larger than the header stb reads first.
    if (parsed->bytes.size() < 64) return std::nullopt;
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&parsed->info, data, offset)) return std::nullopt;
    // The scale for an em of one pixel is 1 / units per em, so its inverse is 1000 or 2048, say.
    parsed->em = 1 / stbtt_ScaleForMappingEmToPixels(&parsed->info, 1);
    return RasterFont(std::move(parsed));
}

int RasterFont::glyph(char32_t c) const { return stbtt_FindGlyphIndex(&parsed_->info, static_cast<int>(c)); }

double RasterFont::advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&parsed_->info, glyph, &advance, &bearing);
    return advance / static_cast<double>(parsed_->em);
}

RasterFont::Coverage RasterFont::coverage(int glyph, double pixels_x, double pixels_y, double shift_x,
                                          double shift_y) const {
    // Pixels per font unit: 50 pixels to an em of 1000 give 0.05, so a height of 700 units covers
    // 35 pixels.
    const auto scale_x = static_cast<float>(pixels_x / parsed_->em), scale_y = static_cast<float>(pixels_y / parsed_->em);
    const auto sx = static_cast<float>(shift_x), sy = static_cast<float>(shift_y);
    Coverage out;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&parsed_->info, glyph, scale_x, scale_y, sx, sy, &x0, &y0, &x1, &y1);
    // A glyph without ink, such as a blank, gives zero sizes and no pixels.
    if (x1 <= x0 || y1 <= y0) return out;
    out.left = x0;
    out.top = y0;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), '\0');
    // Takes the same scales and shifts as the box above, or the shape would not match the buffer;
    // the stride equals the width, so rows have no padding.
    stbtt_MakeGlyphBitmapSubpixel(&parsed_->info, reinterpret_cast<unsigned char*>(out.pixels.data()), out.width,
                                  out.height, out.width, scale_x, scale_y, sx, sy, glyph);
    return out;
}

}  // namespace label
