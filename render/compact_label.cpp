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

namespace label {
namespace {

constexpr double kEdge = 1 * kPointsPerMillimetre;                // all ink this far inside the cell
constexpr double kSmallestModule = 0.264 * kPointsPerMillimetre;  // 80 % of EAN-13's nominal 0.33 mm
constexpr double kShortestBars = 10 * kPointsPerMillimetre;
constexpr double kSmallestText = 6, kLargestText = 9;

// The classic bars (render/bar_list.h) in their own units: the symbol's
// left edge half a module before its first module's line.
constexpr double kSymbolLeft = kClassicFirstModuleX - 0.5;
constexpr double kGuardBottom = kClassicGuardBottom, kDataBottom = kClassicDataBottom, kBarTop = kClassicBarTop;

// The caption a layout's size is made for, a long ISBN line: a longer one
// is set smaller where it would come too close to the cell's edges.
constexpr std::string_view kSampleCaption = "ISBN 979-10-90636-07-1";

void put(std::string& out, double value, int places = 3) { text::append_dimension(out, value, places); }

}  // namespace

std::optional<CompactLayout> compact_layout(double width, double height, int add_on_modules) {
    CompactLayout layout;
    layout.cell_width = width;
    layout.cell_height = height;
    layout.add_on_modules = add_on_modules;
    const double inner_width = width - 2 * kEdge, inner_height = height - 2 * kEdge;
    layout.module = inner_width / (kLeftQuietZone + kSymbolModules + right_margin_modules(add_on_modules));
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
    layout.digit_size = std::min(kLargestText, ((kDataBottom - kGuardBottom) * layout.bar_scale_y - 1) / kCapHeight);
    if (layout.module < kSmallestModule || (kBarTop - kDataBottom) * layout.bar_scale_y < kShortestBars ||
        layout.digit_size < kSmallestText)
        return std::nullopt;
    return layout;
}

CompactPlacement compact_placement(const CompactLayout& layout, double x, double y, const Ean13Number& number) {
    const Ean13Symbol symbol = ean13_symbol(number);
    CompactPlacement place;
    const double m = place.module = layout.module;
    place.scale_y = layout.bar_scale_y;
    const double left = x + kEdge;      // the left quiet zone starts here
    const double bottom = y + kEdge;    // the guards' bottom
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
    place.texts.push_back({size, middle - half * size, y + layout.cell_height - kEdge - ink.top * size, lead,
                           number.caption_text});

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

void append_compact_contents(std::string& out, BarFormsUsed& used, const CompactLayout& layout, double x, double y,
                             const Ean13Number& number) {
    const CompactPlacement place = compact_placement(layout, x, y, number);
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
    out += "Q\n";
}

void append_compact_shapes(SymbolDrawing& page, const CompactLayout& layout, double x, double y,
                           const Ean13Number& number) {
    const CompactPlacement place = compact_placement(layout, x, y, number);
    const ShapeMatrix bars{place.module, place.scale_y, place.x, place.y};
    append_classic_bar_shapes(page, number, bars);
    for (const double at : place.add_on_lines)
        append_line_shape(page, bars, at, kClassicGuardBottom, place.add_on_top);
    for (const PlacedText& text : place.texts)
        append_text_shape(page, {text.x, text.y, text.size, std::string(text.prefix) + text.text});
}

}  // namespace label
