// How a sheet's pages are drawn from their labels: the template's cells,
// the layouts its labels are drawn in (classic, or compact where the cells
// are small or carry text lines, and those for add-ons) and the frame every
// page has (the paper, the printer's correction, a test print's outlines),
// all fixed once it is made. A page is its labels in their cells
// (PageLabels); its drawing (render/page_drawing.h) is worked out from them
// alone, so it is the same whichever thread draws it and whenever.
//
// Threads: SheetPages is a value that never changes once made: any number
// of threads may draw pages from it at once, each into a drawing of its own.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "document/sheet_template.h"
#include "number/ean13_number.h"
#include "render/compact_label.h"
#include "render/label_lines.h"
#include "render/page_drawing.h"

namespace label {

// What a sheet may add to its labels, for a printer and a test print: each
// cell's outline in thin grey, and everything on the page moved by a shift
// (mm, right and down) that makes up for a printer printing off centre, and
// scaled from the page's top left corner by a factor each way that makes up
// for one printing larger or smaller (a paper feed's stretch).
struct SheetMarks {
    bool outline = false;
    double shift_right = 0, shift_down = 0;
    double scale_right = 1, scale_down = 1;
};

// One label of a page: its cell (counted from 0 as the template counts
// them), its number, and its text lines (one for each of the sheet's kinds).
struct PageLabel {
    int cell = 0;
    Ean13Number number;
    std::vector<LabelLine> lines;
};

// A page's labels: its first `count` entries, those after them kept from
// an earlier page for their strings' room.
struct PageLabels {
    std::vector<PageLabel> labels;
    std::size_t count = 0;
    // The next label's entry, its strings' room that of an earlier page's.
    PageLabel& next() {
        if (count == labels.size()) labels.emplace_back();
        return labels[count++];
    }
};

class SheetPages {
public:
    // With `lines`, every cell gets the compact drawing with text lines of
    // those kinds above it. The template has been checked
    // (sheet_template_problem, with the same lines).
    SheetPages(const SheetTemplate& sheet, const SheetMarks& marks, std::span<const LineKind> lines);

    const SheetTemplate& sheet() const { return sheet_; }
    int cells() const { return cells_; }  // a page's
    bool with_lines() const { return with_lines_; }
    // Whether the cells hold the number's drawing: always, but for an
    // add-on (always drawn compact) in cells too narrow for it.
    bool holds(const Ean13Number& number) const;
    // A page with no cell: the paper, the correction, the outlines.
    const PageDrawing& frame() const { return frame_; }
    // The page of `labels` (each held), into `page`, which has the frame:
    // its cells' strings keep their room from page to page.
    void draw(const PageLabels& labels, PageDrawing& page) const;

private:
    const std::optional<CompactLayout>& add_on_layout(const Ean13Number& number) const;
    void place(const PageLabel& label, PageCell& placed) const;

    SheetTemplate sheet_;
    int cells_;
    double scale_;  // every classic cell's
    std::optional<CompactLayout> compact_;  // for cells too small for the classic drawing
    std::optional<CompactLayout> two_digit_add_on_, five_digit_add_on_;  // for labels with add-ons
    bool with_lines_;  // every cell compact, with text lines
    PageDrawing frame_;
};

}  // namespace label
