#include "render/symbol_drawing.h"

#include <algorithm>

#include "symbol/ean13_symbol.h"
#include "symbol/helvetica_metrics.h"

namespace label {
namespace {

// GS1's nominal figures (General Specifications 5.2.3.4): the module, the
// bars' height and the height of the symbol with its digits, in mm.
constexpr double kModule = 0.33, kBarHeight = 22.85, kSymbolHeight = 25.93;
constexpr int kGuardExtension = 5;
constexpr double kDigitHeight = 2.75;  // the digits' height; a module between them and the bars
constexpr double kCaptionGap = 3;      // modules between the bars' top and the caption

// One rectangle for each run of dark modules that share a height.
template <typename Dark, typename Height>
void add_bars(std::vector<DrawnBar>& bars, std::size_t count, Dark dark, double left, double module, Height height) {
    for (std::size_t j = 0; j < count;) {
        if (!dark(j)) {
            ++j;
            continue;
        }
        const auto [bottom, top] = height(j);
        std::size_t end = j + 1;
        while (end < count && dark(end) && height(end) == height(j)) ++end;
        bars.push_back({left + static_cast<double>(j) * module, bottom, static_cast<double>(end - j) * module, top - bottom});
        j = end;
    }
}

}  // namespace

SymbolDrawing cover_drawing(const Ean13Number& number, double percent) {
    const Ean13Symbol symbol = ean13_symbol(number);
    const double scale = percent / 100.0;
    const double x = kModule * scale;
    const double digit_size = kDigitHeight * scale / kCapHeight;
    // The digits' baseline stands as high over the canvas's bottom as the
    // round digits reach below it; the standard's heights count from there.
    double lowest = std::min(0.0, symbol.lead_digit.ink.bottom);
    for (const TextSlot& group : symbol.groups) lowest = std::min(lowest, group.ink.bottom);
    const double baseline = -lowest * digit_size;
    const double digit_band = baseline + (kSymbolHeight - kBarHeight) * scale;
    const double bar_top = digit_band + kBarHeight * scale;

    SymbolDrawing drawing;
    drawing.title = symbol.caption.text;
    drawing.width = symbol_width_modules(symbol) * x;
    const double symbol_left = kLeftQuietZone * x;
    add_bars(
        drawing.bars, symbol.modules.size(), [&](std::size_t j) { return symbol.modules[j].dark; }, symbol_left, x,
        [&](std::size_t j) {
            return std::pair(symbol.modules[j].guard ? digit_band - kGuardExtension * x : digit_band, bar_top);
        });

    // The digits: the first in the left quiet zone, a module from the start
    // guard; each group centred under its half's 42 modules.
    for (const TextSlot* digits : {&symbol.lead_digit, &symbol.groups[0], &symbol.groups[1]})
        drawing.texts.push_back({symbol_left + digits->start(x, digit_size), baseline, digit_size, digits->text});

    if (!symbol.add_on_modules.empty()) {
        // The add-on's digits stand at the bars' top, its bars below them
        // down to the guards' bottom.
        const double left = symbol_left + kAddOnFirstModule * x;
        const double add_on_baseline = bar_top - kDigitHeight * scale;
        add_bars(
            drawing.bars, symbol.add_on_modules.size(), [&](std::size_t j) { return symbol.add_on_modules[j] == '1'; },
            left, x, [&](std::size_t) { return std::pair(digit_band - kGuardExtension * x, add_on_baseline - x); });
        for (const TextSlot& digit : symbol.add_on_digits)
            drawing.texts.push_back({symbol_left + digit.start(x, digit_size), add_on_baseline, digit_size, digit.text});
    }

    // The caption over the symbol and its quiet zones, as large as the
    // digits where it fits; the canvas ends at its ink's top.
    const double caption_room = kQuietSymbolModules * x;
    const double caption_size = std::min(digit_size, caption_room / symbol.caption.ink.advance);
    const double caption_baseline = bar_top + kCaptionGap * x;
    drawing.texts.push_back({symbol_left + symbol.caption.start(x, caption_size), caption_baseline, caption_size,
                             drawing.title});
    drawing.height = caption_baseline + symbol.caption.ink.top * caption_size;
    return drawing;
}

}  // namespace label
