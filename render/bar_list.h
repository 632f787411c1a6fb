// The PDF path lines that draw the bars of one EAN-13 symbol in the classic
// label, from the symbol's modules (symbol/ean13_symbol.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "number/ean13_number.h"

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

// Width line, then a line per dark module, left to right.
BarList build_bar_list(const Ean13Number& number);

// The pieces build_bar_list() joins, line for line, for drawings that share
// them between labels: the guard bars alone (no width line), and the data
// bars of `digit` at `position` (1 to 12).
BarList build_guard_bars();
BarList build_digit_bars(std::size_t position, int digit);

}  // namespace label
