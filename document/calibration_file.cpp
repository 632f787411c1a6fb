#include "document/calibration_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/pdf_objects.h"
#include "document/pdf_template.h"
#include "document/pdf_writer.h"
#include "render/label_contents.h"
#include "symbol/helvetica_metrics.h"
#include "symbol/millimetres.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr double kNumberSize = 6;  // points, the centimetres' numbers
constexpr double kCrossArm = 2;    // mm each way from a corner

// A tick's length, mm: a millimetre's, a half centimetre's, a centimetre's.
double tick_length(int millimetre) { return millimetre % 10 == 0 ? 4 : millimetre % 5 == 0 ? 3 : 2; }

// The lines' width, points: thin black lines, fine enough to read a tenth
// of a millimetre against a label's edge, dark enough to show through the
// label sheet.
constexpr double kLineWidth = 0.2;

// A page drawn in millimetres from its top left corner, as a label sheet
// is measured; written in PDF's points, y up from the bottom, and, where
// `shapes` is given, kept as shapes for the raster renderer too (every
// line is across or down: a bar as wide as the stroke, a rectangle's
// corners filled as a stroke's mitred joins fill them).
class MillimetrePage {
public:
    explicit MillimetrePage(double height, SymbolDrawing* shapes = nullptr) : height_(height), shapes_(shapes) {}

    void line(double x1, double y1, double x2, double y2) {
        point(x1, y1);
        out += " m ";
        point(x2, y2);
        out += " l\n";
        bar(x1, y1, x2, y2, 0);
    }
    void rectangle(double x, double y, double width, double height) {
        point(x, y + height);
        out += ' ';
        number(width);
        out += ' ';
        number(height);
        out += " re\n";
        const double half = kLineWidth / kPointsPerMillimetre / 2;
        bar(x, y, x + width, y, half);
        bar(x, y + height, x + width, y + height, half);
        bar(x, y, x, y + height, 0);
        bar(x + width, y, x + width, y + height, 0);
    }
    // A number centred on x, its baseline at y.
    void centred_number(int value, double x, double y) {
        const std::string digits = text::decimal_text(static_cast<std::uint64_t>(value));
        const double width = width_in_ems(digits) * kNumberSize / kPointsPerMillimetre;
        text_at(digits, x - width / 2, y);
    }
    void text_at(std::string_view words, double x, double y) {
        append_placed_text(out, kNumberSize, x * kPointsPerMillimetre, (height_ - y) * kPointsPerMillimetre, "",
                           words);
        if (shapes_ != nullptr)
            shapes_->texts.push_back({x, height_ - y, kNumberSize / kPointsPerMillimetre, std::string(words)});
    }

    std::string out;

private:
    // A line across or down as a bar the stroke's width, `beyond` longer at each end.
    void bar(double x1, double y1, double x2, double y2, double beyond) {
        if (shapes_ == nullptr) return;
        const double half = kLineWidth / kPointsPerMillimetre / 2;
        const double left = std::min(x1, x2), right = std::max(x1, x2);
        const double bottom = height_ - std::max(y1, y2), top = height_ - std::min(y1, y2);
        if (y1 == y2) shapes_->bars.push_back({left - beyond, bottom - half, right - left + 2 * beyond, 2 * half});
        else shapes_->bars.push_back({left - half, bottom - beyond, 2 * half, top - bottom + 2 * beyond});
    }
    void number(double millimetres) { text::append_dimension(out, millimetres * kPointsPerMillimetre, 3); }
    void point(double x, double y) {
        number(x);
        out += ' ';
        number(height_ - y);
    }
    double height_;
    SymbolDrawing* shapes_;
};

// The rule along the top edge (`across` false: along the left edge): its
// line kEdgeRuleInset in, a tick at every millimetre from kRuleClearCorner
// to the far edge, the centimetres from the second numbered inside the line.
void edge_rule(MillimetrePage& page, double length, bool left) {
    const double inset = kEdgeRuleInset;
    const auto at = [&](double along, double in) { return left ? std::pair{in, along} : std::pair{along, in}; };
    const auto [x1, y1] = at(kRuleClearCorner, inset);
    const auto [x2, y2] = at(length, inset);
    page.line(x1, y1, x2, y2);
    for (int mm = static_cast<int>(kRuleClearCorner); mm <= static_cast<int>(std::floor(length)); ++mm) {
        const auto [tx1, ty1] = at(mm, inset);
        const auto [tx2, ty2] = at(mm, inset - tick_length(mm));
        page.line(tx1, ty1, tx2, ty2);
        // The first centimetre's number would meet the other rule's.
        if (mm % 10 != 0 || mm == static_cast<int>(kRuleClearCorner)) continue;
        if (left) page.centred_number(mm / 10, inset + 2.5, mm + 0.8);
        else page.centred_number(mm / 10, mm, inset + 2.8);
    }
}

// A rule through the page at `position` (mm from the top, or from the left
// for a vertical one): its line edge to edge, ticks both sides.
void middle_rule(MillimetrePage& page, double length, double position, bool vertical) {
    const auto at = [&](double along, double off) {
        return vertical ? std::pair{position + off, along} : std::pair{along, position + off};
    };
    const auto [x1, y1] = at(0, 0);
    const auto [x2, y2] = at(length, 0);
    page.line(x1, y1, x2, y2);
    for (int mm = 1; mm <= static_cast<int>(std::floor(length)); ++mm) {
        const double half = tick_length(mm) / 2;
        const auto [tx1, ty1] = at(mm, -half);
        const auto [tx2, ty2] = at(mm, half);
        page.line(tx1, ty1, tx2, ty2);
        // As on the edge rules, the first centimetre unnumbered: its number
        // would meet the edge rule's there.
        if (mm % 10 != 0 || mm == static_cast<int>(kRuleClearCorner)) continue;
        if (vertical) page.centred_number(mm / 10, position + 4, mm + 0.8);
        else page.centred_number(mm / 10, mm, position + 4.5);
    }
}

// The page's rules, outlines, crosses and caption.
void draw_page(MillimetrePage& page, const SheetTemplate& sheet, std::string_view caption) {
    page.out += "q 0 G .2 w\n";
    for (long cell = 0; cell < sheet.cells(); ++cell) {
        const CellPlace at = cell_place(sheet, cell);
        page.rectangle(at.left, at.top, sheet.label_width, sheet.label_height);
        for (const double cx : {at.left, at.left + sheet.label_width})
            for (const double cy : {at.top, at.top + sheet.label_height}) {
                page.line(cx - kCrossArm, cy, cx + kCrossArm, cy);
                page.line(cx, cy - kCrossArm, cx, cy + kCrossArm);
            }
    }
    edge_rule(page, sheet.paper_width, false);
    edge_rule(page, sheet.paper_height, true);
    middle_rule(page, sheet.paper_width, sheet.paper_height / 2, false);
    middle_rule(page, sheet.paper_height, sheet.paper_width / 2, true);
    page.out += "S\nQ\n";
    page.text_at(caption, kRuleClearCorner + 2, kEdgeRuleInset + 6);
}

}  // namespace

SymbolDrawing calibration_drawing(const SheetTemplate& sheet, std::string_view caption) {
    SymbolDrawing shapes;
    shapes.width = sheet.paper_width;
    shapes.height = sheet.paper_height;
    MillimetrePage page(sheet.paper_height, &shapes);
    draw_page(page, sheet, caption);
    return shapes;
}

void write_calibration_file(host::OutputFile& file, const SheetTemplate& sheet, std::string_view caption) {
    MillimetrePage page(sheet.paper_height);
    draw_page(page, sheet, caption);

    PdfWriter pdf(file, kPdfHeader);
    PdfRefs refs;
    allocate_slots(pdf, refs, kSheetSlots);
    write_object(pdf, refs, PdfSlot::kCatalog, kSheetCatalogObject);
    write_object(pdf, refs, PdfSlot::kFont, kFontObject);
    allocate_slots(pdf, refs, kSheetPageSlots);
    write_page(pdf, refs, kSheetPage, sheet.paper_width * kPointsPerMillimetre,
               sheet.paper_height * kPointsPerMillimetre);
    pdf.stream(refs[PdfSlot::kContents], page.out);
    const PdfRef pages[] = {refs[PdfSlot::kPage]};
    write_page_tree(pdf, refs[PdfSlot::kPageTree], pages);
    std::string resources;
    append_body(resources, kSheetResourcesStart, refs);
    pdf.object(refs[PdfSlot::kResources], resources += kDictionaryEnd);
    pdf.finish(refs[PdfSlot::kCatalog]);
    file.finish();
}

}  // namespace label
