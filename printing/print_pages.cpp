#include "printing/print_pages.h"

#include <algorithm>
#include <memory>

#include "render/raster_drawing.h"

namespace driver {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// A page's shapes, drawn band after band: `canvas` holds them, its height
// set to each band's in turn; `height` is the page's.
struct Shapes {
    label::SymbolDrawing canvas;
    double height = 0;
};

// Rows `top` to `top + rows` of the page's image at `dpi`: the band as a
// canvas of its own, the page moved up by what lies below the band, so each
// shape falls on the band's rows where it falls on the page's.
host::PageBand band_of(Shapes& shapes, const label::ShapeMatrix& placement, const label::RasterFont& font, double dpi,
                       int top, int rows) {
    const int height = static_cast<int>(label::raster_side(shapes.height, dpi));
    if (top < 0 || rows <= 0 || top >= height) return {};
    rows = std::min(rows, height - top);
    const double scale = dpi / kMillimetresPerInch;
    shapes.canvas.height = rows / scale;
    label::ShapeMatrix moved = placement;
    moved.y += shapes.canvas.height - shapes.height + top / scale;
    label::GreyImage image = label::raster_drawing(shapes.canvas, font, dpi, moved);
    return {image.width, image.height, std::move(image.pixels)};
}

struct SheetPages {
    std::vector<label::PageDrawing> pages;
    std::shared_ptr<const label::RasterFont> font;
    int shaped = -1;  // the page whose shapes are in hand
    Shapes shapes;
};

struct OnePage {
    Shapes shapes;
    std::shared_ptr<const label::RasterFont> font;
};

}  // namespace

host::PrintPages sheet_print_pages(std::vector<label::PageDrawing> pages, std::shared_ptr<const label::RasterFont> font) {
    const auto held = std::make_shared<SheetPages>(SheetPages{std::move(pages), std::move(font), -1, {}});
    host::PrintPages print;
    print.count = static_cast<int>(held->pages.size());
    print.draw = [held](int page, double dpi, int top, int rows) -> host::PageBand {
        if (page < 0 || page >= static_cast<int>(held->pages.size())) return {};
        const label::PageDrawing& drawing = held->pages[static_cast<std::size_t>(page)];
        if (held->shaped != page) {
            held->shapes.canvas = label::page_shapes(drawing);
            held->shapes.height = drawing.height;
            held->shaped = page;
        }
        return band_of(held->shapes, label::placement_millimetres(drawing), *held->font, dpi, top, rows);
    };
    return print;
}

host::PrintPages drawing_print_pages(label::SymbolDrawing drawing, std::shared_ptr<const label::RasterFont> font) {
    const double height = drawing.height;
    const auto held = std::make_shared<OnePage>(OnePage{{std::move(drawing), height}, std::move(font)});
    host::PrintPages print;
    print.count = 1;
    print.draw = [held](int page, double dpi, int top, int rows) -> host::PageBand {
        if (page != 0) return {};
        return band_of(held->shapes, {}, *held->font, dpi, top, rows);
    };
    return print;
}

}  // namespace driver
