#include "render/compact_label.h"

#include <algorithm>
#include <array>

#include "symbol/add_on.h"
#include "render/bar_forms.h"
#include "symbol/helvetica_metrics.h"
#include "render/label_contents.h"
#include "text/characters.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kEdge = 1 * kPointsPerMm;            // everything this far inside the cell
constexpr double kSmallestModule = 0.264 * kPointsPerMm;  // 80 % of EAN-13's nominal 0.33 mm
constexpr double kShortestBars = 10 * kPointsPerMm;
constexpr double kSmallestText = 6, kLargestText = 9;

// The classic bars' geometry (render/bar_list.cpp), in its units: the
// symbol's 95 modules from x = 15.5, guards from y = 15, data bars from 25,
// all up to 70.
constexpr double kSymbolLeft = 15.5, kGuardBottom = 15, kDataBottom = 25, kBarTop = 70;
constexpr double kLeftQuiet = 11, kRightQuiet = 7, kSymbolModules = 95;
// Where the digit groups are centred under the symbol, in the same units.
constexpr double kLeftGroupCentre = 39.5, kRightGroupCentre = 86.5;

void put(std::string& out, double value, int places = 3) { text::append_dimension(out, value, places); }


}  // namespace

std::optional<CompactLayout> compact_layout(double width, double height, int add_on_modules) {
    CompactLayout layout;
    layout.cell_width = width;
    layout.cell_height = height;
    layout.add_on_modules = add_on_modules;
    const double right = add_on_modules == 0 ? kRightQuiet : kAddOnGap + add_on_modules + kAddOnQuietZone;
    const double inner_width = width - 2 * kEdge, inner_height = height - 2 * kEdge;
    layout.module = inner_width / (kLeftQuiet + kSymbolModules + right);
    // The caption's size: as large as a long ISBN line allows across the
    // cell, within the sizes a label's texts take.
    // With an add-on the caption stays over the symbol and its quiet zones.
    const double caption_room =
        add_on_modules == 0 ? inner_width : (kLeftQuiet + kSymbolModules + kRightQuiet) * layout.module;
    layout.caption_size = std::clamp(caption_room / width_in_ems("ISBN 979-10-90636-07-1"), kSmallestText, kLargestText);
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

void append_compact_contents(std::string& out, BarFormsUsed& used, const CompactLayout& layout, double x, double y,
                             const Ean13Number& number) {
    const double m = layout.module;
    const double left = x + kEdge;      // the left quiet zone starts here
    const double bottom = y + kEdge;    // the guards and the digits' baseline
    // The classic bars under a matrix: module m across, scaled up or down.
    const double tx = left + kLeftQuiet * m - kSymbolLeft * m;
    const double ty = bottom - kGuardBottom * layout.bar_scale_y;
    // Five decimals: 117 modules keep the quiet zones to a thousandth of a point.
    out += "q\nq ";
    put(out, m, 5);
    out += " 0 0 ";
    put(out, layout.bar_scale_y, 5);
    out += ' ';
    put(out, tx);
    out += ' ';
    put(out, ty);
    out += " cm\n";
    append_bar_form_uses(out, number, used);
    // The add-on's bars in the same units, from the guards' bottom up to
    // its digits, which stand at the top of the symbol's bars.
    const double d = layout.digit_size;
    const double add_on_top = kBarTop - (d * kCapHeight + 1) / layout.bar_scale_y;
    const double add_on_x = kSymbolLeft + 0.5 + kSymbolModules + kAddOnGap;  // its first module's centre
    if (!number.add_on.empty()) {
        const std::string add_on = add_on_modules(number.add_on);
        for (std::size_t k = 0; k < add_on.size(); ++k) {
            if (add_on[k] != '1') continue;
            put(out, add_on_x + static_cast<double>(k));
            out += " 15 m ";
            put(out, add_on_x + static_cast<double>(k));
            out += ' ';
            put(out, add_on_top);
            out += " l B*\n";
        }
    }
    out += "Q\n";
    for (std::size_t i = 0; i < number.add_on.size(); ++i) {
        const double centre = add_on_x - 0.5 + static_cast<double>(add_on_digit_module(i)) + 3.5;
        append_placed_text(out, d, tx + centre * m - kDigitWidth * d / 2, ty + kBarTop * layout.bar_scale_y - d * kCapHeight, "",
                    number.add_on.substr(i, 1));
    }
    // The caption centred across the cell, at its top.
    std::string lead(1, ' ');
    lead += number.kind->word;
    lead += ' ';
    const double caption_width = width_in_ems(lead + number.caption_text) * layout.caption_size;
    const double caption_y = y + layout.cell_height - kEdge - layout.caption_size * kCapHeight;
    const double caption_x =
        layout.add_on_modules == 0 ? x + (layout.cell_width - caption_width) / 2
                                   : left + ((kLeftQuiet + kSymbolModules + kRightQuiet) * m - caption_width) / 2;
    append_placed_text(out, layout.caption_size, caption_x, caption_y, lead,
                number.caption_text);
    // The digits: the first in the left quiet zone, the groups centred
    // under the symbol's halves.
    const double group_width = 6 * kDigitWidth * d;
    append_placed_text(out, d, tx + kSymbolLeft * m - 0.556 * d - m, bottom, "", "9");
    append_placed_text(out, d, tx + kLeftGroupCentre * m - group_width / 2, bottom, "", number.left_group);
    append_placed_text(out, d, tx + kRightGroupCentre * m - group_width / 2, bottom, "", number.right_group);
    out += "Q\n";
}

}  // namespace label
