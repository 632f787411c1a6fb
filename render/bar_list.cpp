#include "render/bar_list.h"

#include "symbol/ean13_symbol.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr int kHighestX = kClassicFirstModuleX + kSymbolModules - 1;

constexpr void append(BarLine& line, std::string_view s) {
    for (char c : s) line.text[line.size++] = c;
}

constexpr void append_number_text(BarLine& line, int x) {
    line.size = static_cast<unsigned char>(text::put_number_text(line.text.data() + line.size, x) - line.text.data());
}

constexpr void append_decimal(BarLine& line, int x) {
    line.size = static_cast<unsigned char>(text::put_decimal(line.text.data() + line.size, x) - line.text.data());
}

// A bar at x from y = bottom up to the top: number text of x, of the
// bottom, " m ", number text of x, of the top, " l B*" (" 20 25 m  20 70 l
// B*"); the label's own start guard lines have x without its blank ("16 15
// m 16 70 l B*").
constexpr BarLine bar_line(int x, int bottom, bool x_blanks = true) {
    BarLine line;
    for (int end = 0; end < 2; ++end) {
        if (x_blanks) append_number_text(line, x);
        else append_decimal(line, x);
        append_number_text(line, end == 0 ? bottom : kClassicBarTop);
        append(line, end == 0 ? " m " : " l B*");
    }
    return line;
}

template <std::size_t N>
constexpr std::array<BarLine, N> bar_lines(int bottom) {
    std::array<BarLine, N> lines{};
    for (std::size_t x = 0; x < N; ++x) lines[x] = bar_line(static_cast<int>(x), bottom);
    return lines;
}

// Every line a bar can have, by x, worked out once at compile time.
constexpr auto kDataBars = bar_lines<kHighestX + 1>(kClassicDataBottom);
constexpr auto kGuardBars = bar_lines<kHighestX + 1>(kClassicGuardBottom);

constexpr BarLine kWidth = [] {
    BarLine line;
    append(line, "1 w");
    return line;
}();
// The start guard's two bars.
constexpr BarLine kStartGuard1 = bar_line(kClassicFirstModuleX, kClassicGuardBottom, false);
constexpr BarLine kStartGuard2 = bar_line(kClassicFirstModuleX + 2, kClassicGuardBottom, false);
static_assert(kStartGuard1.view() == "16 15 m 16 70 l B*" && kStartGuard2.view() == "18 15 m 18 70 l B*");

void add(BarList& bars, const BarLine& line) { bars.lines[bars.count++] = line; }

// The line of module j, if it is dark.
void add_module(BarList& bars, int j, SymbolModule module) {
    if (!module.dark) return;
    const auto x = static_cast<std::size_t>(kClassicFirstModuleX + j);
    if (!module.guard) {
        add(bars, kDataBars[x]);
        bars.bar_bytes += static_cast<int>(kDataBars[x].size) + 1;
    } else if (j < kGuardPatterns[1].first) {
        add(bars, j == 0 ? kStartGuard1 : kStartGuard2);
    } else {
        add(bars, kGuardBars[x]);
    }
}

}  // namespace

BarList build_bar_list(const Ean13Number& number) {
    BarList bars;
    add(bars, kWidth);
    const SymbolModules modules = ean13_modules(number);
    for (int j = 0; j < kSymbolModules; ++j) add_module(bars, j, modules[static_cast<std::size_t>(j)]);
    return bars;
}

BarList build_guard_bars() {
    BarList bars;
    for (const GuardPattern& guard : kGuardPatterns)
        for (std::size_t j = 0; j < guard.modules.size(); ++j)
            add_module(bars, guard.first + static_cast<int>(j), {guard.modules[j] == '1', true});
    return bars;
}

BarList build_digit_bars(std::size_t position, int digit) {
    BarList bars;
    const std::string_view pattern = digit_pattern(position, digit);
    for (std::size_t j = 0; j < pattern.size(); ++j)
        add_module(bars, digit_first_module(position) + static_cast<int>(j), {pattern[j] == '1', false});
    return bars;
}

}  // namespace label
