// Where a drawing's ink is, measured from its file: bars as drawn, texts by
// the boxes of Helvetica's glyphs as Adobe's AFM gives them (written out
// here on their own, not taken from the program's table).
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

struct InkBox {
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
    bool empty() const { return right < left; }
    void add(double l, double b, double r, double t);
    void add(const InkBox& box) {
        if (!box.empty()) add(box.left, box.bottom, box.right, box.top);
    }
};

// The ink of `text` shown from (x, y) in Helvetica (or Helvetica-Bold) of
// `size`; a character the table does not hold is noted in `problems`.
InkBox text_ink(std::string_view text, double x, double y, double size, std::string& problems, bool bold = false);

// A cover file (PDF, SVG or EPS, known by its start): its canvas and the
// ink of its bars and texts, y upwards from the canvas's bottom, in the
// file's own units (points; millimetres for SVG).
struct CoverInk {
    std::string problems;
    double width = 0, height = 0;
    InkBox bars, digits, caption;  // the digits under the bars, the caption (its longest text) above
    InkBox all;                    // bars and every text
};
CoverInk cover_ink(const std::string& file);

}  // namespace testing_support
