#include "render/raster_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/label_contents.h"
#include "symbol/helvetica_metrics.h"
#include "symbol/win_ansi.h"
#include "text/characters.h"

namespace label {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr float kOutlineInk = 0.5F;

// Ink a pixel, 0 for none to 1 for black. Black shapes add theirs: shapes
// that meet at a pixel's inside (two bars a module apart at most touch)
// fill it as one shape would. A grey one is painted over what is there, as
// PDF paints: two outlines on one line stay that grey.
class Canvas {
public:
    enum class Blend { kAdd, kPaint };

    Canvas(int width, int height)
        : width_(width), height_(height), ink_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

    // A rectangle in pixels, left, top, right, bottom, with `ink`.
    void fill(double left, double top, double right, double bottom, float ink, Blend blend = Blend::kAdd) {
        left = std::max(left, 0.0), top = std::max(top, 0.0);
        right = std::min(right, static_cast<double>(width_)), bottom = std::min(bottom, static_cast<double>(height_));
        if (right <= left || bottom <= top) return;
        const int first_column = static_cast<int>(left), last_column = static_cast<int>(std::ceil(right)) - 1;
        for (int row = static_cast<int>(top); row < static_cast<int>(std::ceil(bottom)); ++row) {
            const double height = std::min(bottom, row + 1.0) - std::max(top, static_cast<double>(row));
            float* line = &ink_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)];
            for (int column = first_column; column <= last_column; ++column) {
                const double width = std::min(right, column + 1.0) - std::max(left, static_cast<double>(column));
                const auto covered = static_cast<float>(width * height);
                line[column] = blend == Blend::kAdd ? line[column] + covered * ink
                                                    : line[column] * (1 - covered) + covered * ink;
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
            image.pixels[i] = static_cast<char>(std::lround(255 * (1 - std::min(ink_[i], 1.0F))));
        return image;
    }

private:
    int width_, height_;
    std::vector<float> ink_;
};

// The characters of a text line's UTF-8.
std::u32string line_characters(std::string_view text) {
    std::u32string characters;
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at)) {
        const auto byte = static_cast<unsigned char>(text[at]);
        characters += byte < 0x80 ? byte : text::code_point_at(text, at, text::character_size(text, at));
    }
    return characters;
}

void draw_text(Canvas& canvas, const RasterFont& font, const DrawnText& text, double scale, double page_height,
               const ShapeMatrix& placement) {
    // The em across and up, the pen and the baseline where the placement puts them.
    const double size_x = text.size * placement.sx * scale, size_y = text.size * placement.sy * scale;
    double pen = (placement.sx * text.x + placement.x) * scale;
    const double baseline = (page_height - (placement.sy * text.y + placement.y)) * scale;
    const int fallback = font.glyph(U'?');
    for (const char32_t c : text.line_font ? line_characters(text.text) : font_characters(text.text)) {
        int glyph = font.glyph(c);
        if (glyph == 0) glyph = fallback;
        // ASCII by Helvetica's own widths, as the layout counted them; a
        // text line's every character by its font's.
        const double advance = text.line_font ? win_ansi_glyph(*text.line_font, win_ansi_code(c)).width / 1000.0
                               : c < 0x80 && has_helvetica_glyph(static_cast<unsigned char>(c))
                                   ? helvetica_glyph(static_cast<unsigned char>(c)).width / 1000.0
                                   : font.advance(glyph);
        const double x = std::floor(pen), y = std::floor(baseline);
        const RasterFont::Coverage coverage = font.coverage(glyph, size_x, size_y, pen - x, baseline - y);
        canvas.add(coverage, static_cast<int>(x) + coverage.left, static_cast<int>(y) + coverage.top);
        pen += advance * size_x + text.spacing * placement.sx * scale;
    }
}

}  // namespace

GreyImage raster_drawing(const SymbolDrawing& drawing, const RasterFont& font, double dpi, const ShapeMatrix& placement) {
    const double scale = dpi / kMillimetresPerInch;  // pixels a mm
    // A hair below a whole pixel stays within it.
    const auto pixels = [&](double mm) { return std::max(1, static_cast<int>(std::ceil(mm * scale - 1e-6))); };
    Canvas canvas(pixels(drawing.width), pixels(drawing.height));
    const double top = drawing.height;
    // A shape's box where the placement puts it.
    const auto placed = [&](const DrawnBar& box) {
        return DrawnBar{placement.sx * box.x + placement.x, placement.sy * box.y + placement.y, placement.sx * box.width,
                        placement.sy * box.height};
    };
    for (const DrawnBar& drawn : drawing.bars) {
        const DrawnBar bar = placed(drawn);
        canvas.fill(bar.x * scale, (top - bar.y - bar.height) * scale, (bar.x + bar.width) * scale, (top - bar.y) * scale, 1);
    }
    for (const DrawnText& text : drawing.texts) draw_text(canvas, font, text, scale, top, placement);
    // Each outline as four bands that do not overlap: the top and bottom
    // across the corners, the sides between them. A line thinner than a
    // pixel is drawn as the row or column of pixels its middle falls in, as
    // PDF readers show thin lines, so a test print's outlines stay in sight
    // on a screen.
    const double across = drawing.outline_width * placement.sx * scale, up = drawing.outline_width * placement.sy * scale;
    const auto band = [&](double middle, double width) {
        if (width >= 1) return std::pair(middle - width / 2, middle + width / 2);
        return std::pair(std::floor(middle), std::floor(middle) + 1);
    };
    for (const DrawnBar& drawn : drawing.outlines) {
        const DrawnBar box = placed(drawn);
        const auto [left, left_end] = band(box.x * scale, across);
        const auto [right_start, right] = band((box.x + box.width) * scale, across);
        const auto [upper, upper_end] = band((top - box.y - box.height) * scale, up);
        const auto [lower_start, lower] = band((top - box.y) * scale, up);
        const Canvas::Blend paint = Canvas::Blend::kPaint;
        canvas.fill(left, upper, right, upper_end, kOutlineInk, paint);
        canvas.fill(left, lower_start, right, lower, kOutlineInk, paint);
        canvas.fill(left, upper_end, left_end, lower_start, kOutlineInk, paint);
        canvas.fill(right_start, upper_end, right, lower_start, kOutlineInk, paint);
    }
    return canvas.image();
}

GreyImage raster_page(const PageDrawing& page, const RasterFont& font, double dpi) {
    return raster_drawing(page_shapes(page), font, dpi, placement_millimetres(page));
}

}  // namespace label
