// The PDF path lines that draw the bars of one EAN-13 symbol.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "number/ean13_number.h"

namespace label {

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

// Width line, guard bars and one line per dark data module, left to right.
BarList build_bar_list(const Ean13Number& number);

// The pieces build_bar_list() joins, line for line, for drawings that share
// them between labels: the guard bars alone (no width line), and the data
// bars of `digit` at `position` (1 to 12).
BarList build_guard_bars();
BarList build_digit_bars(std::size_t position, int digit);

}  // namespace label
