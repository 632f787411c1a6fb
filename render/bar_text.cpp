#include "render/bar_text.h"

#include <array>

#include "render/bar_list.h"

namespace label {
namespace {

std::string joined(const BarList& bars) {
    std::string text;
    for (std::size_t i = 0; i < bars.count; ++i) {
        text += bars.lines[i].view();
        text += '\n';
    }
    return text;
}

// The guards in their three places (the width line first), and each digit
// at each position, as build_bar_list() orders them.
struct BarText {
    std::string start, centre, end;
    std::array<std::array<std::string, 10>, 13> digits;  // [position 1..12][digit]
};

const BarText& bar_text() {
    static const BarText text = [] {
        BarText t;
        const BarList guards = build_guard_bars();  // left two, centre two, right two
        t.start = "1 w\n" + std::string(guards.lines[0].view()) + "\n" + std::string(guards.lines[1].view()) + "\n";
        t.centre = std::string(guards.lines[2].view()) + "\n" + std::string(guards.lines[3].view()) + "\n";
        t.end = std::string(guards.lines[4].view()) + "\n" + std::string(guards.lines[5].view()) + "\n";
        for (std::size_t position = 1; position <= 12; ++position)
            for (int digit = 0; digit < 10; ++digit)
                t.digits[position][static_cast<std::size_t>(digit)] = joined(build_digit_bars(position, digit));
        return t;
    }();
    return text;
}

}  // namespace

void append_bar_lines(std::string& out, const Ean13Number& number) {
    const BarText& text = bar_text();
    std::array<std::string_view, 15> runs;
    runs[0] = text.start;
    for (std::size_t i = 1; i <= 6; ++i) runs[i] = text.digits[i][static_cast<std::size_t>(number.digits[i])];
    runs[7] = text.centre;
    for (std::size_t i = 7; i <= 12; ++i) runs[i + 1] = text.digits[i][static_cast<std::size_t>(number.digits[i])];
    runs[14] = text.end;
    // The room for all of them at once, then each copied in.
    std::size_t size = 0;
    for (std::string_view run : runs) size += run.size();
    std::size_t at = out.size();
    out.resize(at + size);
    for (std::string_view run : runs) at += run.copy(out.data() + at, run.size());
}

}  // namespace label
