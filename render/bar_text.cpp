#include "render/bar_text.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/put_bytes.h"

namespace label {
namespace {

void append_lines(std::string& text, const BarList& bars, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        text += bars.lines[i].view();
        text += '\n';
    }
}

// The guards in their three places (the width line first), and each digit
// at each position, as build_bar_list() orders them: views of one string.
struct BarText {
    std::string bytes;
    std::string_view start, centre, end;
    std::array<std::array<std::string_view, 10>, 13> digits;  // [position 1..12][digit]
};

// Filled in place: the views point into its own bytes.
void fill(BarText& t) {
    // Each run as where it starts in the bytes, made views once all are there.
    std::vector<std::pair<std::string_view*, std::size_t>> runs;
    const auto add = [&](std::string_view& view, const BarList& bars, std::size_t first, std::size_t count) {
        runs.emplace_back(&view, t.bytes.size());
        if (&view == &t.start) t.bytes += "1 w\n";
        append_lines(t.bytes, bars, first, count);
    };
    const BarList guards = build_guard_bars();  // left two, centre two, right two
    add(t.start, guards, 0, 2);
    add(t.centre, guards, 2, 2);
    add(t.end, guards, 4, 2);
    for (std::size_t position = 1; position <= 12; ++position)
        for (int digit = 0; digit < 10; ++digit) {
            const BarList bars = build_digit_bars(position, digit);
            add(t.digits[position][static_cast<std::size_t>(digit)], bars, 0, bars.count);
        }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].second : t.bytes.size();
        *runs[i].first = std::string_view(t.bytes).substr(runs[i].second, end - runs[i].second);
    }
}

const BarText& bar_text() {
    static BarText text;
    static const bool filled = (fill(text), true);  // once, whichever thread comes first
    static_cast<void>(filled);
    return text;
}

}  // namespace

char* put_bar_lines(char* out, const Ean13Number& number) {
    const BarText& bars = bar_text();
    const auto digit = [&](std::size_t position) {
        return bars.digits[position][static_cast<std::size_t>(number.digits[position])];
    };
    out = text::put_bytes(out, bars.start);
    for (std::size_t position = 1; position <= 6; ++position) out = text::put_bytes(out, digit(position));
    out = text::put_bytes(out, bars.centre);
    for (std::size_t position = 7; position <= 12; ++position) out = text::put_bytes(out, digit(position));
    return text::put_bytes(out, bars.end);
}

}  // namespace label
