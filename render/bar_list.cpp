#include "render/bar_list.h"

#include "symbol/code_tables.h"
#include "text/number_text.h"

namespace label {
namespace {

constexpr int kHighestX = 110;

constexpr void append(BarLine& line, std::string_view s) {
    for (char c : s) line.text[line.size++] = c;
}

constexpr void append_number_text(BarLine& line, int x) {
    line.size = static_cast<unsigned char>(text::put_number_text(line.text.data() + line.size, x) - line.text.data());
}

// A bar at x from y = bottom up to 70: number text of x, " bottom m ",
// number text of x, " 70 l B*".
constexpr BarLine bar_line(int x, std::string_view from_bottom) {
    BarLine line;
    append_number_text(line, x);
    append(line, from_bottom);
    append_number_text(line, x);
    append(line, " 70 l B*");
    return line;
}

template <std::size_t N>
constexpr std::array<BarLine, N> bar_lines(std::string_view from_bottom) {
    std::array<BarLine, N> lines{};
    for (std::size_t x = 0; x < N; ++x) lines[x] = bar_line(static_cast<int>(x), from_bottom);
    return lines;
}

// Every line a bar can have, by x, worked out once at compile time.
constexpr auto kDataBars = bar_lines<kHighestX + 1>(" 25 m ");
constexpr auto kGuardBars = bar_lines<kHighestX + 1>(" 15 m ");

constexpr BarLine fixed_line(std::string_view text) {
    BarLine line;
    append(line, text);
    return line;
}

void add(BarList& bars, const BarLine& line) { bars.lines[bars.count++] = line; }

void add_data_modules(BarList& bars, std::string_view pattern, int first_x) {
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        if (pattern[j] != '1') continue;
        const BarLine& line = kDataBars[static_cast<std::size_t>(first_x) + j];
        add(bars, line);
        bars.bar_bytes += static_cast<int>(line.size) + 1;
    }
}

}  // namespace

// The symbol's 95 modules start at x = 16: the left guard (3 modules), six
// digits of 7, the centre guard (5), six digits of 7, the right guard (3).
// Module j of digit i (1..6) is at 16 + 3 + 7 (i - 1) + j = 7 i + j + 12;
// of digit i (7..12) at 16 + 3 + 42 + 5 + 7 (i - 7) + j = 7 i + j + 17.
constexpr int kLeftDigitBase = 12;
constexpr int kRightDigitBase = 17;

namespace {

// The left guard's two lines are the label's own fixed text, written
// without the number text's leading blank that the other bar lines have.
constexpr BarLine kWidth = fixed_line("1 w");
constexpr BarLine kLeftGuard1 = fixed_line("16 15 m 16 70 l B*");
constexpr BarLine kLeftGuard2 = fixed_line("18 15 m 18 70 l B*");

void add_digit(BarList& bars, std::size_t position, int digit) {
    const auto d = static_cast<std::size_t>(digit);
    const int i = static_cast<int>(position);
    if (position <= 6) add_data_modules(bars, (*kLeftSetsFor9[position - 1])[d], 7 * i + kLeftDigitBase);
    else add_data_modules(bars, kNumberSetC[d], 7 * i + kRightDigitBase);
}

}  // namespace

BarList build_bar_list(const Ean13Number& number) {
    BarList bars;
    add(bars, kWidth);
    add(bars, kLeftGuard1);
    add(bars, kLeftGuard2);
    for (std::size_t i = 1; i <= 6; ++i) add_digit(bars, i, number.digits[i]);
    add(bars, kGuardBars[62]);
    add(bars, kGuardBars[64]);
    for (std::size_t i = 7; i <= 12; ++i) add_digit(bars, i, number.digits[i]);
    add(bars, kGuardBars[108]);
    add(bars, kGuardBars[110]);
    return bars;
}

BarList build_guard_bars() {
    BarList bars;
    for (const BarLine* line : {&kLeftGuard1, &kLeftGuard2, &kGuardBars[62], &kGuardBars[64], &kGuardBars[108],
                                &kGuardBars[110]})
        add(bars, *line);
    return bars;
}

BarList build_digit_bars(std::size_t position, int digit) {
    BarList bars;
    add_digit(bars, position, digit);
    return bars;
}

}  // namespace label
