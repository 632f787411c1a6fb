#include "render/bar_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace label {
namespace {

void append_lines(std::string& text, const BarList& bars, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
        text += bars.lines[i].view();
        text += '\n';
    }
}

// Each run is copied as a block of this many bytes (a few wide moves, no
// call) and the end moved on by its own size: every run is shorter (a digit
// draws at most five lines), the bytes after the last are padding, and the
// room of the label's lines holds the last block's overhang (checked once,
// when the runs are made).
constexpr std::size_t kRunBlock = 112;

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
    const std::size_t size = t.bytes.size();
    t.bytes.append(kRunBlock, ' ');  // the last run's block reads no further
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].second : size;
        if (end - runs[i].second > kRunBlock) throw std::logic_error("a run of bar lines past its block");
        *runs[i].first = std::string_view(t.bytes).substr(runs[i].second, end - runs[i].second);
    }
    // The longest lines a label can have, and the last block's overhang.
    std::size_t most = t.start.size() + t.centre.size() + t.end.size() + kRunBlock;
    for (std::size_t position = 1; position <= 12; ++position)
        most += std::ranges::max(t.digits[position], {}, &std::string_view::size).size();
    if (most > kMostBarLinesBytes) throw std::logic_error("bar lines past their room");
}

char* put_run(char* out, std::string_view run) {
    std::memcpy(out, run.data(), kRunBlock);
    return out + run.size();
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
    out = put_run(out, bars.start);
    for (std::size_t position = 1; position <= 6; ++position) out = put_run(out, digit(position));
    out = put_run(out, bars.centre);
    for (std::size_t position = 7; position <= 12; ++position) out = put_run(out, digit(position));
    return put_run(out, bars.end);
}

}  // namespace label
