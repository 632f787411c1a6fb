/*
 * Draws one page of a sheet as a PNG by filling a whole SheetFile whose PDF bytes go nowhere. The
 * wanted page's drawing reaches a callback, which rasterizes it, and the loop over the labels ends
 * once that image exists. A page that never comes is drawn as bare paper of the sheet's size.
 */
#include "document/sheet_preview.h"

#include "document/png_file.h"
#include "render/raster_drawing.h"

namespace label {
namespace {

// The sheet's PDF, drawn and let go.
class DiscardedFile final : public host::OutputFile {
public:
    void write(std::string_view) override {}
    void finish() override {}
};

}  // namespace

double preview_page_pixels(const SheetTemplate& sheet, double dpi) {
    return raster_side(sheet.paper_width, dpi) * raster_side(sheet.paper_height, dpi);
}

std::string page_png(const PageDrawing& page, const RasterFont& font, double dpi) {
    return png_bytes(raster_page(page, font, dpi), dpi);
}

std::string sheet_page_png(const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks,
                           const std::vector<SheetLabel>& labels, int page, const RasterFont& font, double dpi,
                           std::span<const LineKind> lines) {
    DiscardedFile discarded;
    SheetFile file(discarded, sheet, empty_cells, marks, lines);
    file.compress_in_turn();
    std::string png;
    // Asked for before the first add, because the page may be handed over while labels are still
    // going in.
    file.draw_pages(page, page, [&](int, const PageDrawing& drawing) { png = page_png(drawing, font, dpi); });
    for (const SheetLabel& label : labels) {
        if (!png.empty()) return png;
        if (!file.holds(label.number) || label.copies < 0) continue;
        if (!file.fits(label.copies)) break;
        file.add(label.number, label.copies, label.lines);
    }
    // A last page that is only partly filled may not be drawn until the file is finished.
    if (png.empty()) file.finish();
    if (png.empty()) {
        // Past the last page: the paper alone.
        PageDrawing paper;
        paper.width = sheet.paper_width;
        paper.height = sheet.paper_height;
        png = page_png(paper, font, dpi);
    }
    return png;
}

}  // namespace label
