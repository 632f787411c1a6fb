#include "render/bar_text.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "text/put_bytes.h"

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

// Every run's bytes, each line with its LF, one after the other, and where
// each starts (offsets, not pointers: the table is constant data).
struct BarText {
    std::array<char, kBytes> bytes{};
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
    return t;
}();
static_assert(kBytes <= UINT16_MAX);

constexpr std::string_view run_bytes(std::size_t run) {
    return {kBarText.bytes.data() + kBarText.starts[run],
            static_cast<std::size_t>(kBarText.starts[run + 1] - kBarText.starts[run])};
}

}  // namespace

char* put_bar_lines(char* out, const Ean13Number& number) {
    const auto digit = [&](std::size_t position) { return run_bytes(digit_run(position, number.digits[position])); };
    out = text::put_bytes(out, run_bytes(0));
    for (std::size_t position = 1; position <= 6; ++position) out = text::put_bytes(out, digit(position));
    out = text::put_bytes(out, run_bytes(kCentreRun));
    for (std::size_t position = 7; position <= 12; ++position) out = text::put_bytes(out, digit(position));
    return text::put_bytes(out, run_bytes(kEndRun));
}

}  // namespace label
