#include "render/symbol_drawing.h"

#include <algorithm>

#include "symbol/add_on.h"
#include "symbol/code_tables.h"
#include "symbol/helvetica_metrics.h"

namespace label {
namespace {

// GS1's nominal figures (General Specifications 5.2.3.4): the module, the
// bars' height and the height of the symbol with its digits, in mm.
constexpr double kModule = 0.33, kBarHeight = 22.85, kSymbolHeight = 25.93;
constexpr int kLeftQuiet = 11, kRightQuiet = 7, kSymbolModules = 95, kGuardExtension = 5;
constexpr double kDigitHeight = 2.75;  // the digits' height; a module between them and the bars
constexpr double kCaptionGap = 3;      // modules between the bars' top and the caption

// The symbol's 95 modules, "1" dark; every number drawn starts with 9.
std::string ean13_modules(const Ean13Number& number) {
    std::string modules = "101";
    for (std::size_t i = 1; i <= 6; ++i)
        modules += (*kLeftSetsFor9[i - 1])[static_cast<std::size_t>(number.digits[i])];
    modules += "01010";
    for (std::size_t i = 7; i <= 12; ++i) modules += kNumberSetC[static_cast<std::size_t>(number.digits[i])];
    return modules + "101";
}

constexpr bool is_guard_module(std::size_t j) { return j < 3 || (j >= 45 && j < 50) || j >= 92; }

// One rectangle for each run of dark modules that share a height.
template <typename Height>
void add_bars(std::vector<DrawnBar>& bars, const std::string& modules, double left, double module, Height height) {
    for (std::size_t j = 0; j < modules.size();) {
        if (modules[j] != '1') {
            ++j;
            continue;
        }
        const auto [bottom, top] = height(j);
        std::size_t end = j + 1;
        while (end < modules.size() && modules[end] == '1' && height(end) == height(j)) ++end;
        bars.push_back({left + static_cast<double>(j) * module, bottom, static_cast<double>(end - j) * module, top - bottom});
        j = end;
    }
}

}  // namespace

SymbolDrawing cover_drawing(const Ean13Number& number, int percent) {
    const double scale = percent / 100.0;
    const double x = kModule * scale;
    const double digit_band = (kSymbolHeight - kBarHeight) * scale;
    const double bar_top = digit_band + kBarHeight * scale;
    const double digit_size = kDigitHeight * scale / kCapHeight;
    const std::string add_on = number.add_on.empty() ? std::string() : add_on_modules(number.add_on);
    const int right = add_on.empty() ? kRightQuiet : kAddOnGap + static_cast<int>(add_on.size()) + kAddOnQuietZone;

    SymbolDrawing drawing;
    drawing.title = std::string(number.kind->word) + " " + number.caption_text;
    drawing.width = (kLeftQuiet + kSymbolModules + right) * x;
    const double symbol_left = kLeftQuiet * x;
    add_bars(drawing.bars, ean13_modules(number), symbol_left, x, [&](std::size_t j) {
        return std::pair(is_guard_module(j) ? digit_band - kGuardExtension * x : digit_band, bar_top);
    });

    // The digits: the first in the left quiet zone, a module from the start
    // guard; each group centred under its half's 42 modules.
    const double digit_width = kDigitWidth * digit_size;
    drawing.texts.push_back({symbol_left - x - digit_width, 0, digit_size, std::string(1, static_cast<char>('0' + number.digits[0]))});
    drawing.texts.push_back({symbol_left + 24 * x - 3 * digit_width, 0, digit_size, number.left_group});
    drawing.texts.push_back({symbol_left + 71 * x - 3 * digit_width, 0, digit_size, number.right_group});

    if (!add_on.empty()) {
        // The add-on's digits stand at the bars' top, its bars below them
        // down to the guards' bottom.
        const double left = symbol_left + (kSymbolModules + kAddOnGap) * x;
        const double baseline = bar_top - kDigitHeight * scale;
        add_bars(drawing.bars, add_on, left, x,
                 [&](std::size_t) { return std::pair(digit_band - kGuardExtension * x, baseline - x); });
        for (std::size_t i = 0; i < number.add_on.size(); ++i)
            drawing.texts.push_back({left + (static_cast<double>(add_on_digit_module(i)) + 3.5) * x - digit_width / 2,
                                     baseline, digit_size, number.add_on.substr(i, 1)});
    }

    // The caption over the symbol and its quiet zones, as large as the
    // digits where it fits.
    const double caption_room = (kLeftQuiet + kSymbolModules + kRightQuiet) * x;
    const double caption_size = std::min(digit_size, caption_room / width_in_ems(drawing.title));
    const double caption_baseline = bar_top + kCaptionGap * x;
    drawing.texts.push_back({(caption_room - width_in_ems(drawing.title) * caption_size) / 2, caption_baseline,
                             caption_size, drawing.title});
    drawing.height = caption_baseline + kCapHeight * caption_size;
    return drawing;
}

}  // namespace label
