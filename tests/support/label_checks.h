// Independent reading of a label document: what a PDF reader relies on,
// checked from the bytes alone.
#pragma once

#include <string>
#include <vector>

#include "tests/support/ink_checks.h"

namespace testing_support {

struct LabelFacts {
    std::string problems;      // empty when the document is sound
    long stream_length = -1;   // as stated in /Length
    long startxref = -1;       // as stated after "startxref"
    std::string caption;       // the caption line as written
    std::string caption_text;  // its first string, unescaped
};

LabelFacts check_label_document(const std::string& document);

// A sheet document read the same way: the cross-reference table against the
// objects, the catalogue, the page tree and its count, each page's MediaBox
// and its inflated drawing, and every cell placed in it.
struct SheetCell {
    int page = 0;           // from 0
    double scale = 0;       // of the label's 122 x 95 points; for a compact cell, its module
    double x = 0, y = 0;    // the label's lower left corner (a compact cell: its bars' origin), points
    std::string isbn_text;  // the caption's text, without "ISBN"
    bool compact = false;   // drawn in the compact layout
    double bar_scale_y = 0; // compact: of the classic bars' heights
    // compact: the ink of its bars and texts on the page (its text lines' where
    // their characters have boxes in the checks' tables), and the caption's size
    InkBox ink;
    double caption_size = 0;
    // compact: its text lines above the caption, top first: each one's
    // font ("F2", "F3"), size and bytes, as written
    struct Line {
        std::string font;
        double size = 0;
        std::string bytes;
    };
    std::vector<Line> lines;
    std::string line_problems;  // a line's character without a glyph box in the checks' tables
};
struct SheetFacts {
    std::string problems;  // empty when the document is sound
    int pages = 0;         // as the page tree counts them
    std::vector<std::string> media_boxes;  // each page's, "[0 0 W H]"
    std::vector<SheetCell> cells;          // where they are, any page shift and scale counted in
    std::vector<int> outlines;             // each page's cell outlines
    double shift_x = 0, shift_y = 0;       // the page shift, points (the last page's)
    double scale_x = 1, scale_y = 1;       // and its scale, from the page's origin
};

SheetFacts check_sheet_document(const std::string& document);

}  // namespace testing_support
