#include "document/sheet_pages.h"

#include <stdexcept>

#include "render/label_contents.h"
#include "symbol/add_on.h"

namespace label {
namespace {

constexpr double kOutlineWidth = 0.25;  // points: a test print's cell outlines

// The lower left corner of a page's cell `cell`, in points in PDF space (y
// upwards from the bottom).
struct CellCorner {
    double x, y;
};
CellCorner cell_corner(const SheetTemplate& sheet, int cell) {
    // As a grid's cells always were: the same figures in the same order.
    const GridCell at = grid_cell(sheet, cell);
    const int column = static_cast<int>(at.column), row = static_cast<int>(at.row);
    return {(at.grid.left + column * at.grid.column_pitch) * kPointsPerMillimetre,
            (sheet.paper_height - at.grid.top - row * at.grid.row_pitch - sheet.label_height) * kPointsPerMillimetre};
}

// The printer's correction as the page's matrix, in points: the page's top
// left corner stays where the shift puts it (PDF's y runs up from the
// bottom, so a scale down the page moves its origin).
ShapeMatrix correction(const SheetMarks& marks, double paper_height) {
    const double down = -marks.shift_down * kPointsPerMillimetre;
    return {marks.scale_right, marks.scale_down, marks.shift_right * kPointsPerMillimetre,
            marks.scale_down == 1 ? down : down + paper_height * kPointsPerMillimetre * (1 - marks.scale_down)};
}

}  // namespace

SheetPages::SheetPages(const SheetTemplate& sheet, const SheetMarks& marks, std::span<const LineKind> lines)
    : sheet_(sheet),
      cells_(static_cast<int>(sheet.cells())),
      scale_(label_scale(sheet)),
      with_lines_(!lines.empty()) {
    const double width = sheet.label_width * kPointsPerMillimetre, height = sheet.label_height * kPointsPerMillimetre;
    if (scale_ < kSmallestModulePoints || with_lines_) compact_ = compact_layout(width, height, 0, lines);
    if (with_lines_ && !compact_) throw std::logic_error("a template too small for its lines");
    two_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00").size()), lines);
    five_digit_add_on_ = compact_layout(width, height, static_cast<int>(add_on_modules("00000").size()), lines);

    frame_.width = sheet.paper_width;
    frame_.height = sheet.paper_height;
    frame_.placement = correction(marks, sheet.paper_height);
    if (marks.outline) {
        // A quarter point of 50 % grey: seen on plain paper, gone under a label.
        frame_.outline_width = kOutlineWidth;
        for (int cell = 0; cell < cells_; ++cell) {
            const CellCorner corner = cell_corner(sheet, cell);
            frame_.outlines.push_back({corner.x, corner.y, width, height});
        }
    }
}

const std::optional<CompactLayout>& SheetPages::add_on_layout(const Ean13Number& number) const {
    return number.add_on.size() == 2 ? two_digit_add_on_ : five_digit_add_on_;
}

bool SheetPages::holds(const Ean13Number& number) const {
    return number.add_on.empty() || add_on_layout(number).has_value();
}

void SheetPages::draw(const PageLabels& labels, PageDrawing& page) const {
    // The cells of the pages before taken again in turn: their strings keep their room.
    if (page.cells.size() > labels.count) page.cells.resize(labels.count);
    for (std::size_t i = 0; i < labels.count; ++i) {
        if (i == page.cells.size()) page.cells.emplace_back();
        place(labels.labels[i], page.cells[i]);
    }
}

void SheetPages::place(const PageLabel& label, PageCell& placed) const {
    const int cell = label.cell;
    const Ean13Number& number = label.number;
    const std::optional<CompactLayout>& compact = number.add_on.empty() ? compact_ : add_on_layout(number);
    placed.cell = cell;
    placed.number = number;
    if (compact) {
        const CellCorner corner = cell_corner(sheet_, cell);
        placed.compact = compact_placement(*compact, corner.x, corner.y, number);
        placed.lines = compact_lines(*compact, *placed.compact, label.lines);
        return;
    }
    // The label centred in its cell.
    const CellCorner corner = cell_corner(sheet_, cell);
    const double x = corner.x + (sheet_.label_width * kPointsPerMillimetre - kLabelWidthPoints * scale_) / 2;
    const double y = corner.y + (sheet_.label_height * kPointsPerMillimetre - kLabelHeightPoints * scale_) / 2;
    placed.classic = {scale_, scale_, x, y};
    placed.compact.reset();
    placed.lines.clear();
}

}  // namespace label
