#include "render/bar_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace label {
namespace {

// The runs in their order: the guards in their three places (the width
// line first), then each digit at each position, as build_bar_list()
// orders them. `put(bars, first, count, width)` is called for each.
template <typename Put>
constexpr void each_run(Put put) {
    const BarList guards = build_guard_bars();  // left two, centre two, right two
    put(guards, 0, 2, true);
    put(guards, 2, 2, false);
    put(guards, 4, 2, false);
    for (std::size_t position = 1; position <= 12; ++position)
        for (int digit = 0; digit < 10; ++digit) {
            const BarList bars = build_digit_bars(position, digit);
            put(bars, 0, bars.count, false);
        }
}

constexpr std::size_t kRuns = 3 + 12 * 10;
constexpr std::size_t kCentreRun = 1, kEndRun = 2;
constexpr std::size_t digit_run(std::size_t position, int digit) {
    return 3 + (position - 1) * 10 + static_cast<std::size_t>(digit);
}

constexpr std::size_t kBytes = [] {
    std::size_t size = 0;
    each_run([&](const BarList& bars, std::size_t first, std::size_t count, bool width) {
        if (width) size += bar_lines::kWidth.size + 1;
        for (std::size_t i = first; i < first + count; ++i) size += bars.lines[i].size + 1;
    });
    return size;
}();

// Each run is copied as a block of this many bytes (a few wide moves, no
// call) and the end moved on by its own size: every run is shorter (a digit
// draws at most five lines), the bytes after the last are padding, and the
// room of the label's lines holds the last block's overhang (both checked
// below, when the runs are made).
constexpr std::size_t kRunBlock = 112;

// Every run's bytes, each line with its LF, one after the other, then a
// block of padding, and where each starts (offsets, not pointers: the table
// is constant data).
struct BarText {
    std::array<char, kBytes + kRunBlock> bytes{};
    std::array<std::uint16_t, kRuns + 1> starts{};
};

constexpr BarText kBarText = [] {
    BarText t;
    std::size_t at = 0, run = 0;
    const auto put_line = [&](const BarLine& line) {
        for (char c : line.view()) t.bytes[at++] = c;
        t.bytes[at++] = '\n';
    };
    each_run([&](const BarList& bars, std::size_t first, std::size_t count, bool width) {
        t.starts[run++] = static_cast<std::uint16_t>(at);
        if (width) put_line(bar_lines::kWidth);
        for (std::size_t i = first; i < first + count; ++i) put_line(bars.lines[i]);
    });
    t.starts[run] = static_cast<std::uint16_t>(at);
    for (std::size_t i = at; i < t.bytes.size(); ++i) t.bytes[i] = ' ';
    return t;
}();
static_assert(kBytes <= UINT16_MAX);

constexpr std::size_t run_size(std::size_t run) {
    return static_cast<std::size_t>(kBarText.starts[run + 1] - kBarText.starts[run]);
}
// No run is longer than its block, and the longest lines a label can have,
// with the last block's overhang, fit the room of its lines.
static_assert([] {
    std::size_t most = run_size(0) + run_size(kCentreRun) + run_size(kEndRun) + kRunBlock;
    for (std::size_t run = 0; run < kRuns; ++run)
        if (run_size(run) > kRunBlock) return false;
    for (std::size_t position = 1; position <= 12; ++position) {
        std::size_t longest = 0;
        for (int digit = 0; digit < 10; ++digit)
            longest = run_size(digit_run(position, digit)) > longest ? run_size(digit_run(position, digit)) : longest;
        most += longest;
    }
    return most <= kMostBarLinesBytes;
}());

// A run's block copied to `out`; the end moved on by the run's own size.
char* put_run(char* out, std::size_t run) {
    std::memcpy(out, kBarText.bytes.data() + kBarText.starts[run], kRunBlock);
    return out + run_size(run);
}

}  // namespace

char* put_bar_lines(char* out, const Ean13Number& number) {
    const auto digit = [&](std::size_t position) { return digit_run(position, number.digits[position]); };
    out = put_run(out, 0);
    for (std::size_t position = 1; position <= 6; ++position) out = put_run(out, digit(position));
    out = put_run(out, kCentreRun);
    for (std::size_t position = 7; position <= 12; ++position) out = put_run(out, digit(position));
    return put_run(out, kEndRun);
}

}  // namespace label
