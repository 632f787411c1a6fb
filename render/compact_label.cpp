#include "render/compact_label.h"

#include <algorithm>
#include <cmath>

#include "render/bar_list.h"
#include "render/label_contents.h"
#include "render/label_shapes.h"
#include "symbol/ean13_symbol.h"
#include "symbol/helvetica_metrics.h"
#include "symbol/millimetres.h"
#include "text/number_text.h"
#include "text/windows_1252.h"

namespace label {
namespace {

constexpr double kEdge = 1 * kPointsPerMillimetre;                // all ink this far inside the cell
constexpr double kSmallestModule = 0.264 * kPointsPerMillimetre;  // 80 % of EAN-13's nominal 0.33 mm
constexpr double kShortestBars = 10 * kPointsPerMillimetre;
constexpr double kLargestModule = 1;  // points: the classic label's at 100 %
constexpr double kSmallestText = 6, kLargestText = 9;

// The classic bars (render/bar_list.h) in their own units: the symbol's
// left edge half a module before its first module's line.
constexpr double kSymbolLeft = kClassicFirstModuleX - 0.5;
constexpr double kGuardBottom = kClassicGuardBottom, kDataBottom = kClassicDataBottom, kBarTop = kClassicBarTop;

// The caption a layout's size is made for, a long ISBN line: a longer one
// is set smaller where it would come too close to the cell's edges.
constexpr std::string_view kSampleCaption = "ISBN 979-10-90636-07-1";

void put(std::string& out, double value, int places = 3) { text::append_dimension(out, value, places); }

// The layout for the room below `band` points of lines; with lines (`capped`),
// a module of at most a point and bars at most the classic label's, centred.
std::optional<CompactLayout> symbol_layout(double width, double height, int add_on_modules, double band, bool capped) {
    CompactLayout layout;
    layout.cell_width = width;
    layout.cell_height = height;
    layout.add_on_modules = add_on_modules;
    const double inner_width = width - 2 * kEdge, inner_height = height - 2 * kEdge - band;
    const int modules = kLeftQuietZone + kSymbolModules + right_margin_modules(add_on_modules);
    layout.module = inner_width / modules;
    if (capped && layout.module > kLargestModule) {
        layout.module = kLargestModule;
        layout.offset_x = (inner_width - modules * kLargestModule) / 2;
    }
    // The caption's size: as large as a long ISBN line allows across the
    // cell, within the sizes a label's texts take.
    // With an add-on the caption stays over the symbol and its quiet zones.
    const double caption_room =
        add_on_modules == 0 ? inner_width : kQuietSymbolModules * layout.module;
    layout.caption_size = std::clamp(caption_room / width_in_ems(kSampleCaption), kSmallestText, kLargestText);
    // The bars (with the digits' band under the data bars) take the height
    // below the caption and a gap of a point.
    const double bars_height = inner_height - (layout.caption_size * kCapHeight + 1);
    layout.bar_scale_y = bars_height / (kBarTop - kGuardBottom);
    if (capped && layout.bar_scale_y > 1) {
        layout.bar_scale_y = 1;
        layout.offset_y = (bars_height - (kBarTop - kGuardBottom)) / 2;
    }
    layout.digit_size = std::min(kLargestText, ((kDataBottom - kGuardBottom) * layout.bar_scale_y - 1) / kCapHeight);
    if (layout.module < kSmallestModule || (kBarTop - kDataBottom) * layout.bar_scale_y < kShortestBars ||
        layout.digit_size < kSmallestText)
        return std::nullopt;
    return layout;
}

std::vector<LineStyle> line_styles(std::span<const LineKind> lines, double scale) {
    std::vector<LineStyle> styles;
    for (const LineKind kind : lines) styles.push_back(line_style(kind, scale));
    return styles;
}

}  // namespace

std::optional<CompactLayout> compact_layout(double width, double height, int add_on_modules,
                                            std::span<const LineKind> lines) {
    if (lines.empty()) return symbol_layout(width, height, add_on_modules, 0, false);
    // The lines' sizes from the largest down, a text line's by half points.
    for (double size = kTextLineSize; size >= kTextLineSize * kSmallestLineScale - 1e-9; size -= 0.5) {
        std::vector<LineStyle> styles = line_styles(lines, size / kTextLineSize);
        auto layout = symbol_layout(width, height, add_on_modules, lines_height(styles), true);
        if (!layout) continue;
        layout->lines = std::move(styles);
        return layout;
    }
    return std::nullopt;
}

CellSize smallest_cell_with_lines(std::span<const LineKind> lines, double width) {
    constexpr double kTenth = 0.1 * kPointsPerMillimetre, kLargest = 1000 * kPointsPerMillimetre;
    CellSize cell;
    int tenths = static_cast<int>(std::ceil(width * 10 - 1e-6));
    while (tenths * kTenth < kLargest && !compact_layout(tenths * kTenth, kLargest, 0, lines)) ++tenths;
    cell.width = tenths / 10.0;
    int height = 1;
    while (height * kTenth < kLargest && !compact_layout(tenths * kTenth, height * kTenth, 0, lines)) ++height;
    cell.height = height / 10.0;
    return cell;
}

CompactPlacement compact_placement(const CompactLayout& layout, double x, double y, const Ean13Number& number) {
    const Ean13Symbol symbol = ean13_symbol(number);
    CompactPlacement place;
    const double m = place.module = layout.module;
    place.scale_y = layout.bar_scale_y;
    const double left = x + kEdge + layout.offset_x;    // the left quiet zone starts here
    const double bottom = y + kEdge + layout.offset_y;  // the guards' bottom
    // The lines from the top, then the caption below them.
    place.lines_left = x + kEdge;
    place.lines_width = layout.cell_width - 2 * kEdge;
    place.lines_top = y + layout.cell_height - kEdge - layout.offset_y;
    const double caption_top = place.lines_top - lines_height(layout.lines);
    // The classic bars under a matrix: module m across, scaled up or down.
    place.x = left + kLeftQuietZone * m - kSymbolLeft * m;
    place.y = bottom - kGuardBottom * layout.bar_scale_y;
    // Where a text starts at `size`: the symbol's left edge and its place.
    const double symbol_left = place.x + kSymbolLeft * m;
    const auto text_x = [&](const TextSlot& slot, double size) { return symbol_left + slot.start(m, size); };
    // The add-on's bars a line a dark module from the guards' bottom up to
    // its digits, which stand at the top of the symbol's bars.
    const double d = layout.digit_size;
    place.add_on_top = kBarTop - (d * kCapHeight + 1) / layout.bar_scale_y;
    for (std::size_t k = 0; k < symbol.add_on_modules.size(); ++k)
        if (symbol.add_on_modules[k] == '1')
            place.add_on_lines.push_back(kSymbolLeft + 0.5 + kAddOnFirstModule + static_cast<double>(k));  // the module's middle
    for (const TextSlot& digit : symbol.add_on_digits)
        place.texts.push_back({d, text_x(digit, d), place.y + kBarTop * layout.bar_scale_y - d * kCapHeight, "", digit.text});

    // The caption centred over the symbol and its own quiet zones, its ink's
    // top at the cell's top edge, after the blank this drawing sets before
    // it as the classic label does. The layout's size, or smaller where
    // that would bring its ink closer to the sides than the edge.
    const std::string_view word = number.kind->word;
    const TextInk ink = text_ink(" " + symbol.caption.text);
    double size = layout.caption_size;
    const double middle = symbol_left + symbol.caption.anchor * m, half = ink.advance / 2;
    if (!ink.empty && ink.right > half) size = std::min(size, (x + layout.cell_width - kEdge - middle) / (ink.right - half));
    if (!ink.empty && ink.left < half) size = std::min(size, (middle - (x + kEdge)) / (half - ink.left));
    if (size < layout.caption_size) size = std::floor(size * 1000) / 1000;  // as written, never larger
    std::string lead(1, ' ');
    lead += word;
    lead += ' ';
    place.texts.push_back({size, middle - half * size, caption_top - ink.top * size, lead, number.caption_text});

    // The digits, on one baseline that keeps the lowest ink (the round
    // digits' bottoms) at the bottom edge: the first in the left quiet zone,
    // the groups centred under the symbol's halves.
    double lowest = std::min(0.0, symbol.lead_digit.ink.bottom);
    for (const TextSlot& group : symbol.groups) lowest = std::min(lowest, group.ink.bottom);
    const double baseline = bottom - lowest * d;
    place.texts.push_back({d, text_x(symbol.lead_digit, d), baseline, "", symbol.lead_digit.text});
    for (const TextSlot& group : symbol.groups) place.texts.push_back({d, text_x(group, d), baseline, "", group.text});
    return place;
}

std::vector<PlacedLine> compact_lines(const CompactLayout& layout, const CompactPlacement& place,
                                      std::span<const LabelLine> lines) {
    return placed_label_lines(layout.lines, lines, place.lines_left, place.lines_width, place.lines_top);
}

void append_compact_contents(std::string& out, BarFormsUsed& used, const CompactPlacement& place,
                             const Ean13Number& number, std::span<const PlacedLine> lines) {
    // Five decimals: 117 modules keep the quiet zones to a thousandth of a point.
    out += "q\nq ";
    put(out, place.module, 5);
    out += " 0 0 ";
    put(out, place.scale_y, 5);
    out += ' ';
    put(out, place.x);
    out += ' ';
    put(out, place.y);
    out += " cm\n";
    append_bar_form_uses(out, number, used);
    static const std::string from_guards_bottom = text::number_text(kClassicGuardBottom) + " m ";
    for (const double at : place.add_on_lines) {
        put(out, at);
        out += from_guards_bottom;
        put(out, at);
        out += ' ';
        put(out, place.add_on_top);
        out += " l B*\n";
    }
    out += "Q\n";
    for (const PlacedText& text : place.texts) append_placed_text(out, text.size, text.x, text.y, text.prefix, text.text);
    append_placed_lines(out, lines);
    out += "Q\n";
}

void append_compact_shapes(SymbolDrawing& page, const CompactPlacement& place, const Ean13Number& number,
                           std::span<const PlacedLine> lines) {
    const ShapeMatrix bars{place.module, place.scale_y, place.x, place.y};
    append_classic_bar_shapes(page, number, bars);
    for (const double at : place.add_on_lines)
        append_line_shape(page, bars, at, kClassicGuardBottom, place.add_on_top);
    for (const PlacedText& text : place.texts)
        append_text_shape(page, {text.x, text.y, text.size, std::string(text.prefix) + text.text});
    for (const PlacedLine& line : lines)
        append_text_shape(page, {line.x, line.y, line.size, text::windows_1252_as_utf8(line.bytes), 0, line.font});
}

}  // namespace label
