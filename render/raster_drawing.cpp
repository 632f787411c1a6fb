#include "render/raster_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/label_contents.h"
#include "symbol/helvetica_metrics.h"

namespace label {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr float kOutlineInk = 0.5F;

// Ink a pixel, 0 for none to 1 for black, added shape by shape: shapes that
// meet at a pixel's inside (two bars a module apart at most touch) fill it
// as one shape would.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), ink_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    // A rectangle in pixels, left, top, right, bottom, with `ink`.
    void fill(double left, double top, double right, double bottom, float ink) {
        left = std::max(left, 0.0), top = std::max(top, 0.0);
        right = std::min(right, static_cast<double>(width_)), bottom = std::min(bottom, static_cast<double>(height_));
        if (right <= left || bottom <= top) return;
        const int first_column = static_cast<int>(left), last_column = static_cast<int>(std::ceil(right)) - 1;
        for (int row = static_cast<int>(top); row < static_cast<int>(std::ceil(bottom)); ++row) {
            const double height = std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row));
            float* line = &ink_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)];
            for (int column = first_column; column <= last_column; ++column) {
                const double width = std::min(right, column + 1.0) - std::max(left, static_cast<double>(column));
                line[column] += static_cast<float>(width * height) * ink;
            }
        }
    }

    // A glyph's coverage with its top left corner at (x, y).
    void add(const RasterFont::Coverage& glyph, int x, int y) {
        for (int row = 0; row < glyph.height; ++row) {
            if (y + row < 0 || y + row >= height_) continue;
            for (int column = 0; column < glyph.width; ++column) {
                if (x + column < 0 || x + column >= width_) continue;
                const auto value = static_cast<unsigned char>(glyph.pixels[static_cast<std::size_t>(row * glyph.width + column)]);
                ink_[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x + column)] +=
                    value / 255.0F;
            }
        }
    }

    GreyImage image() const {
        GreyImage image{width_, height_, std::string(ink_.size(), '\0')};
        for (std::size_t i = 0; i < ink_.size(); ++i)
            image.pixels[i] = static_cast<char>(255 - std::lround(255 * std::min(ink_[i], 1.0F)));
        return image;
    }

private:
    int width_, height_;
    std::vector<float> ink_;
};

void draw_text(Canvas& canvas, const RasterFont& font, const DrawnText& text, double scale, double page_height) {
    const double size = text.size * scale;
    double pen = text.x * scale;
    const double baseline = (page_height - text.y) * scale;
    const int fallback = font.glyph(U'?');
    for (const char32_t c : font_characters(text.text)) {
        int glyph = font.glyph(c);
        if (glyph == 0) glyph = fallback;
        // ASCII by Helvetica's own widths, as the layout counted them.
        const double advance = c < 0x80 && has_helvetica_glyph(static_cast<unsigned char>(c))
                                   ? helvetica_glyph(static_cast<unsigned char>(c)).width / 1000.0
                                   : font.advance(glyph);
        const double x = std::floor(pen), y = std::floor(baseline);
        const RasterFont::Coverage coverage = font.coverage(glyph, size, pen - x, baseline - y);
        canvas.add(coverage, static_cast<int>(x) + coverage.left, static_cast<int>(y) + coverage.top);
        pen += advance * size + text.spacing * scale;
    }
}

}  // namespace

GreyImage raster_drawing(const SymbolDrawing& drawing, const RasterFont& font, double dpi) {
    const double scale = dpi / kMillimetresPerInch;  // pixels a mm
    // A hair below a whole pixel stays within it.
    const auto pixels = [&](double mm) { return std::max(1, static_cast<int>(std::ceil(mm * scale - 1e-6))); };
    Canvas canvas(pixels(drawing.width), pixels(drawing.height));
    const double top = drawing.height;
    for (const DrawnBar& bar : drawing.bars)
        canvas.fill(bar.x * scale, (top - bar.y - bar.height) * scale, (bar.x + bar.width) * scale, (top - bar.y) * scale, 1);
    for (const DrawnText& text : drawing.texts) draw_text(canvas, font, text, scale, top);
    // Each outline as four bands that do not overlap: the top and bottom
    // across the corners, the sides between them.
    const double half = drawing.outline_width * scale / 2;
    for (const DrawnBar& box : drawing.outlines) {
        const double left = box.x * scale, right = (box.x + box.width) * scale;
        const double upper = (top - box.y - box.height) * scale, lower = (top - box.y) * scale;
        canvas.fill(left - half, upper - half, right + half, upper + half, kOutlineInk);
        canvas.fill(left - half, lower - half, right + half, lower + half, kOutlineInk);
        canvas.fill(left - half, upper + half, left + half, lower - half, kOutlineInk);
        canvas.fill(right - half, upper + half, right + half, lower - half, kOutlineInk);
    }
    return canvas.image();
}

}  // namespace label
