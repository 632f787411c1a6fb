/*
 * Draws one sheet page as SVG text by string building. The template is looked up and checked
 * first, then the page goes out in painting order: white paper, the cell outlines, then the
 * symbols on top. Both cell passes take their boxes from the same lambda, so the marks' shift
 * moves outlines and symbols together. Each usable row is drawn once as a complete SVG document,
 * which is then nested into as many cells as the row asks for.
 */
#include "driver/page_preview.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "document/sheet_template.h"
#include "driver/sheet_list.h"
#include "number/ean13_number.h"
#include "render/drawing_formats.h"
#include "render/symbol_drawing.h"
#include "symbol/add_on.h"

namespace driver {
namespace {

// Three decimals, so 38.1 becomes "38.100"; snprintf cuts a longer text to fit the buffer.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string box(double x, double y, double width, double height) {
    return " x=\"" + number_text(x) + "\" y=\"" + number_text(y) + "\" width=\"" + number_text(width) +
           "\" height=\"" + number_text(height) + "\"";
}

// A cover's SVG document as an element placed in a box: its own size and
// the XML declaration dropped, its view box fitted and centred in the box.
std::string placed_svg(const std::string& document, double x, double y, double width, double height) {
    // Starting at the tag leaves out whatever stands before it. The tag is taken without its ">",
    // which comes back with the rest of the document, so new attributes can be appended in
    // between.
    const auto start = document.find("<svg");
    const auto tag_end = document.find('>', start);
    std::string tag = document.substr(start, tag_end - start);
    // The leading blank in each name keeps attributes such as stroke-width from matching.
    for (const std::string_view name : {" width=\"", " height=\""}) {
        const auto at = tag.find(name);
        // Erases through the closing quote: for ` width="30mm"` at 0 the value starts at 8, the
        // quote is at 12, and 13 characters go.
        if (at != std::string::npos) tag.erase(at, tag.find('"', at + name.size()) + 1 - at);
    }
    return tag + box(x, y, width, height) + document.substr(tag_end);
}

}  // namespace

std::string first_page_svg(const PageSheet& request) {
    const std::optional<label::SheetTemplate> found = label::sheet_template(request.sheet);
    if (!found || label::sheet_template_problem(*found) != label::SheetProblem::kNone) return "";
    const label::SheetTemplate& sheet = *found;
    const bool roll = sheet.paper == label::kRollPaper;
    const long cells = sheet.cells();
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number_text(sheet.paper_width) +
                      " " + number_text(sheet.paper_height) + "\">\n<rect" +
                      box(0, 0, sheet.paper_width, sheet.paper_height) + " fill=\"#FFFFFF\"/>\n";
    const double dx = request.marks.shift_right, dy = request.marks.shift_down;
    // Cells run row by row from 0: with 3 columns, cell 7 is column 1 of row 2. The inset moves
    // the corner in and is taken twice from each size, so the box stays centred.
    auto cell_box = [&](long cell, double inset) {
        const long column = cell % sheet.columns, row = cell / sheet.columns;
        return std::array<double, 4>{sheet.left + dx + column * sheet.column_pitch + inset,
                                     sheet.top + dy + row * sheet.row_pitch + inset, sheet.label_width - 2 * inset,
                                     sheet.label_height - 2 * inset};
    };
    for (long cell = 0; cell < cells; ++cell) {
        const auto b = cell_box(cell, 0);
        out += "<rect" + box(b[0], b[1], b[2], b[3]) + " fill=\"none\" stroke=\"#B0B0B0\" stroke-width=\"0.2\"/>\n";
    }
    // The request counts cells from 1, so a start of 5 gives index 4 and 0 still gives the first
    // cell. A roll ignores the start.
    long cell = roll ? 0 : std::max(0, request.start - 1);
    for (const PageRow& row : request.rows) {
        if (cell >= cells) break;
        const label::SplitText split = label::split_add_on(row.text);
        // Rows passed over here or below leave no gap, since the cell index moves only when a copy
        // is placed.
        if (!is_sheet_isbn_text(split.number)) continue;
        label::Ean13Number number = label::make_ean13_number(split.number);
        number.add_on = std::string(split.add_on);
        if (!number.valid && !request.allow_invalid) continue;
        const std::string drawing = label::svg_document(label::cover_drawing(number, 100));
        // Widened before multiplying, so the product is formed in long. Quantity 2 with 3 copies
        // fills 6 cells, or fewer when the page ends first.
        for (long copy = 0; copy < static_cast<long>(row.quantity) * request.copies && cell < cells; ++copy, ++cell) {
            const auto b = cell_box(cell, 1.0);
            out += placed_svg(drawing, b[0], b[1], b[2], b[3]);
        }
    }
    return out + "</svg>\n";
}

}  // namespace driver
