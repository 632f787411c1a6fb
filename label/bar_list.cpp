/*
 * Turns a label's digits into the PDF drawing lines of its bars. Each line is built in place in
 * the next slot of a fixed list, so the order of calls is the order of drawing, with the line
 * width first. Guard bars reach down to y = 15, digit bars to 25. The leading digit gets no bars;
 * the left half's choice of tables stands for it.
 */
#include "label/bar_list.h"

#include <charconv>
#include <cstring>

#include "label/code_tables.h"

namespace label {
namespace {

void append(BarLine& line, std::string_view s) {
    // The pieces of one line together must fit its fixed text array.
    std::memcpy(line.text.data() + line.size, s.data(), s.size());
    line.size += s.size();
}

void append_number_text(BarLine& line, int x) {
    line.text[line.size++] = ' ';
    auto end = std::to_chars(line.text.data() + line.size, line.text.data() + line.text.size(), x).ptr;
    line.size = static_cast<std::size_t>(end - line.text.data());
}

BarLine& add_fixed(BarList& bars, std::string_view text) {
    BarLine& line = bars.lines[bars.count++];
    append(line, text);
    return line;
}

// A bar from y = bottom to 70 at x, "x bottom m x 70 l B*" with number texts.
BarLine& add_bar(BarList& bars, int x, std::string_view from_bottom) {
    BarLine& line = bars.lines[bars.count++];
    append_number_text(line, x);
    append(line, from_bottom);
    append_number_text(line, x);
    append(line, " 70 l B*");
    return line;
}

void add_data_modules(BarList& bars, std::string_view pattern, int first_x) {
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        if (pattern[j] != '1') continue;
        const BarLine& line = add_bar(bars, first_x + static_cast<int>(j), " 25 m ");
        // A dark module at x = 22 makes a line of 20 bytes, counted as 21 with its line end.
        bars.bar_bytes += static_cast<int>(line.size) + 1;
    }
}

}  // namespace

BarList build_bar_list(const Ean13Number& number) {
    BarList bars;
    add_fixed(bars, "1 w");
    add_fixed(bars, "16 15 m 16 70 l B*");
    add_fixed(bars, "18 15 m 18 70 l B*");
    // A digit is seven modules wide: position 1 starts at x = 19, and position 6 covers 54 to 60,
    // just before the centre guard.
    for (int i = 1; i <= 6; ++i) {
        const CodeTable& table = *kLeftParityFor9[static_cast<std::size_t>(i - 1)];
        add_data_modules(bars, table[static_cast<std::size_t>(number.digits[static_cast<std::size_t>(i)])],
                         7 * i + 12);
    }
    add_bar(bars, 62, " 15 m ");
    add_bar(bars, 64, " 15 m ");
    // The five modules of the centre guard shift this half: position 7 starts at 66, and position
    // 12 ends at 107, beside the guard bar at 108.
    for (int i = 7; i <= 12; ++i)
        add_data_modules(bars, kTableR[static_cast<std::size_t>(number.digits[static_cast<std::size_t>(i)])],
                         7 * i + 17);
    add_bar(bars, 108, " 15 m ");
    add_bar(bars, 110, " 15 m ");
    return bars;
}

}  // namespace label
