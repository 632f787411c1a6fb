// One PDF of label sheets: a page per sheet of the template, each cell
// holding the same drawing as a label file for its ISBN, scaled alike to fit
// the cell and centred in it, its bars drawn by the forms every cell shares
// (render/bar_forms.h). Each page is first a page drawing
// (render/page_drawing.h), its cells, marks and printer's correction, from
// which its PDF content is written and any preview of it drawn. Pages go to
// the file as soon as they are full, so memory stays flat whatever the
// number of labels; the page tree and the cross-reference table close the
// file. Where the process may use two cores, each page but the last is
// drawn, written and compressed on threads beside while the next ones'
// labels are placed (document/page_compressor.h) and goes to the file,
// bytes and order the same, some pages later: what the file's writes may
// throw then comes later too, from add(), settle() or finish().
//
// Threads: a sheet is its maker's thread's; its compressor's threads
// touch nothing of it but the pages handed on and its SheetPages, which
// does not change once the sheet is made.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/file_system.h"
#include "render/bar_forms.h"
#include "render/compact_label.h"
#include "render/page_drawing.h"
#include "number/ean13_number.h"
#include "document/page_compressor.h"
#include "document/pdf_objects.h"
#include "document/pdf_writer.h"
#include "document/sheet_pages.h"
#include "document/sheet_template.h"

namespace label {

// The most a sheet document holds: the offsets it keeps in memory stay small
// (20 bytes a page: two objects' offsets and the page's handle), and even uncompressed (a cell's drawing is under 1,500
// bytes, a page's frame under 1,000) the file stays inside the ten-digit
// offsets of its cross-reference table.
inline constexpr long kMostSheetPages = 100'000;
inline constexpr long kMostSheetLabels = 5'000'000;  // cells filled, copies counted
static_assert(kMostSheetLabels * 1'500LL + kMostSheetPages * 1'000LL < 10'000'000'000LL);

class SheetFile {
public:
    // `empty_cells`: cells of the first sheet left empty (a sheet already
    // partly used). With `lines`, every cell gets the compact drawing with
    // text lines of those kinds above it. The template has been checked
    // (sheet_template_problem, with the same lines).
    SheetFile(host::OutputFile& file, const SheetTemplate& sheet, int empty_cells, const SheetMarks& marks = {},
              std::span<const LineKind> lines = {});
    ~SheetFile();
    SheetFile(const SheetFile&) = delete;
    SheetFile& operator=(const SheetFile&) = delete;

    // Whether `copies` more cells keep the sheet within the bounds above.
    bool fits(int copies) const;
    // Whether the cells hold the number's drawing: always, but for an add-on
    // (always drawn compact) in cells too narrow for it.
    bool holds(const Ean13Number& number) const;
    // The label in the next `copies` cells; fits(copies) and holds() hold.
    // `lines`: its texts, one for each of the kinds the sheet was made with.
    void add(const Ean13Number& number, int copies, std::span<const LabelLine> lines = {});
    // The last page, the page tree, the cross-reference table; then the file
    // is put in place.
    void finish();
    // Every page complete so far written to the file (one being compressed
    // waited for), the failures of its compression and its writes thrown:
    // what the caller does next (a console line, the throw of a failure of
    // its own) then comes after them, as it did when each page was written
    // once complete.
    void settle();
    // Pages compressed on this thread, each in its turn as it is complete
    // (a preview needs no second thread). Called before the first add().
    void compress_in_turn() { compressor_.in_turn(); }

    // Pages `first` to `last` (counted from 1) handed on to be drawn (a
    // preview of them): each page's drawing, the one its PDF content is
    // written from (render/page_drawing.h: every cell, the outlines, the
    // shift and scale), handed to `drawn` with its number once the page is
    // complete, before its PDF content is written. Called before the first
    // add().
    using PageDrawn = std::function<void(int page, const PageDrawing& drawing)>;
    void draw_pages(int first, int last, PageDrawn drawn);

    // Labels placed, copies counted.
    long labels() const { return filled_cells_; }
    int pages() const { return static_cast<int>(page_refs_.size()) + static_cast<int>(compressor_.holding()); }

private:
    // The page in hand complete: `last`, none is drawn beside its compression.
    void write_page(bool last);
    void begin_page_object();  // the next page's dictionary, its objects allocated
    void write_held_page();    // the first page the compressor holds, into the file
    bool drawing_page() const;

    host::OutputFile& file_;
    SheetPages sheet_pages_;  // read by the compressor's threads too
    int cells_;             // a page's
    PdfWriter pdf_;
    PdfRefs refs_;                  // the shared objects', and the page in hand's
    PdfPageRefs page_refs_;         // every page so far, for the page tree
    // The page in hand's labels so far; and its drawing where it is handed
    // on to be drawn.
    PageLabels labels_;
    PageDrawing page_;
    PageCompressor compressor_;  // holds pages before this one while its labels are placed
    BarFormsUsed used_forms_{};
    int first_drawn_ = 0, last_drawn_ = -1;  // the pages handed on to be drawn
    PageDrawn drawn_;
    int cell_ = 0;          // the next cell on the page in hand
    long used_cells_;       // cells used or left empty, on every page so far
    long filled_cells_ = 0;
};

}  // namespace label
