// The PDF path lines that draw the bars of one EAN-13 symbol in the classic
// label, from the symbol's modules (symbol/ean13_symbol.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "number/ean13_number.h"
#include "symbol/ean13_symbol.h"
#include "text/number_text.h"

namespace label {

// The classic drawing's bars, in the label's points: module j of the symbol
// is a line of width 1 centred on x = 16 + j, a guard bar from y = 15, any
// other from y = 25, all up to y = 70.
inline constexpr int kClassicFirstModuleX = 16;
inline constexpr int kClassicGuardBottom = 15, kClassicDataBottom = 25, kClassicBarTop = 70;

// One path line, at most 22 characters; fixed capacity so a label needs no
// allocation for its bars.
struct BarLine {
    std::array<char, 24> text{};
    unsigned char size = 0;
    constexpr std::string_view view() const { return {text.data(), size}; }
};

struct BarList {
    static constexpr std::size_t kCapacity = 64;  // 56 at most are used
    std::array<BarLine, kCapacity> lines;
    std::size_t count = 0;
    // Bytes of the data-bar lines alone, each with its LF.
    int bar_bytes = 0;
};

// The lines of single bars, and the modules they draw, for the functions
// below; worked out at compile time.
namespace bar_lines {

inline constexpr int kHighestX = kClassicFirstModuleX + kSymbolModules - 1;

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
constexpr std::array<BarLine, N> lines_by_x(int bottom) {
    std::array<BarLine, N> lines{};
    for (std::size_t x = 0; x < N; ++x) lines[x] = bar_line(static_cast<int>(x), bottom);
    return lines;
}

// Every line a bar can have, by x.
inline constexpr auto kDataBars = lines_by_x<kHighestX + 1>(kClassicDataBottom);
inline constexpr auto kGuardBars = lines_by_x<kHighestX + 1>(kClassicGuardBottom);

inline constexpr BarLine kWidth = [] {
    BarLine line;
    append(line, "1 w");
    return line;
}();
// The start guard's two bars.
inline constexpr BarLine kStartGuard1 = bar_line(kClassicFirstModuleX, kClassicGuardBottom, false);
inline constexpr BarLine kStartGuard2 = bar_line(kClassicFirstModuleX + 2, kClassicGuardBottom, false);
static_assert(kStartGuard1.view() == "16 15 m 16 70 l B*" && kStartGuard2.view() == "18 15 m 18 70 l B*");

constexpr void add(BarList& bars, const BarLine& line) { bars.lines[bars.count++] = line; }

// The line of module j, if it is dark.
constexpr void add_module(BarList& bars, int j, SymbolModule module) {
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

}  // namespace bar_lines

// Width line, then a line per dark module, left to right.
BarList build_bar_list(const Ean13Number& number);

// The pieces build_bar_list() joins, line for line, for drawings that share
// them between labels: the guard bars alone (no width line), and the data
// bars of `digit` at `position` (1 to 12).
constexpr BarList build_guard_bars() {
    BarList bars;
    for (const GuardPattern& guard : kGuardPatterns)
        for (std::size_t j = 0; j < guard.modules.size(); ++j)
            bar_lines::add_module(bars, guard.first + static_cast<int>(j), {guard.modules[j] == '1', true});
    return bars;
}

constexpr BarList build_digit_bars(std::size_t position, int digit) {
    BarList bars;
    const std::string_view pattern = digit_pattern(position, digit);
    for (std::size_t j = 0; j < pattern.size(); ++j)
        bar_lines::add_module(bars, digit_first_module(position) + static_cast<int>(j), {pattern[j] == '1', false});
    return bars;
}

}  // namespace label
