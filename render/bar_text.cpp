#include "render/bar_text.h"

#include <array>
#include <string>
#include <string_view>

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
// at each position, as build_bar_list() orders them: runs of one string.
struct BarText {
    std::string bytes;
    struct Run {
        std::size_t at = 0, size = 0;
    };
    Run start, centre, end;
    std::array<std::array<Run, 10>, 13> digits;  // [position 1..12][digit]

    // Adds what `append` puts after the bytes so far as a run.
    template <typename Append>
    Run add(Append append) {
        const std::size_t at = bytes.size();
        append(bytes);
        return {at, bytes.size() - at};
    }
    std::string_view view(Run run) const { return std::string_view(bytes).substr(run.at, run.size); }
};

const BarText& bar_text() {
    static const BarText text = [] {
        BarText t;
        const BarList guards = build_guard_bars();  // left two, centre two, right two
        t.start = t.add([&](std::string& bytes) {
            bytes += "1 w\n";
            append_lines(bytes, guards, 0, 2);
        });
        t.centre = t.add([&](std::string& bytes) { append_lines(bytes, guards, 2, 2); });
        t.end = t.add([&](std::string& bytes) { append_lines(bytes, guards, 4, 2); });
        for (std::size_t position = 1; position <= 12; ++position)
            for (int digit = 0; digit < 10; ++digit) {
                const BarList bars = build_digit_bars(position, digit);
                t.digits[position][static_cast<std::size_t>(digit)] =
                    t.add([&](std::string& bytes) { append_lines(bytes, bars, 0, bars.count); });
            }
        return t;
    }();
    return text;
}

}  // namespace

char* put_bar_lines(char* out, const Ean13Number& number) {
    const BarText& text = bar_text();
    const auto digit = [&](std::size_t position) {
        return text.view(text.digits[position][static_cast<std::size_t>(number.digits[position])]);
    };
    out = text::put_bytes(out, text.view(text.start));
    for (std::size_t position = 1; position <= 6; ++position) out = text::put_bytes(out, digit(position));
    out = text::put_bytes(out, text.view(text.centre));
    for (std::size_t position = 7; position <= 12; ++position) out = text::put_bytes(out, digit(position));
    return text::put_bytes(out, text.view(text.end));
}

}  // namespace label
