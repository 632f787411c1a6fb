#include "render/label_lines.h"

#include <algorithm>
#include <cmath>

#include "render/label_contents.h"

namespace label {
namespace {

// A line's extent across, in ems: its glyphs' ink and their advances
// together, so that the boxes a reader gives its words (from the advances)
// keep the line's room too.
constexpr double extent_left(const TextInk& ink) { return ink.empty ? 0 : std::min(0.0, ink.left); }
constexpr double extent_right(const TextInk& ink) { return ink.empty ? 0 : std::max(ink.advance, ink.right); }
constexpr double ink_width(const TextInk& ink) { return extent_right(ink) - extent_left(ink); }

// A size as it is written, never larger than worked out.
double written_size(double size) { return std::floor(size * 1000) / 1000; }

// Where a cut may end: after a word, its trailing blanks and the
// punctuation that would hang before the ellipsis dropped.
bool hangs(char c) { return c == ' ' || c == ',' || c == ';' || c == ':' || c == '-'; }

// The longest start of `bytes` with an ellipsis after it whose extent fits
// `width` at `size`: ending after a word where one fits, else after any
// glyph (a single-byte encoding: every byte is one), never after a blank
// or the punctuation that would hang before the ellipsis. One pass: the
// start's extent only grows with it.
std::string cut_line(const std::string& bytes, TextFont font, double size, double width) {
    const HelveticaGlyph& ellipsis = win_ansi_glyph(font, kWinAnsiEllipsis);
    const int most = static_cast<int>(std::floor(width / size * 1000));  // thousandths of the em
    int advance = 0, ink_left = 0, ink_right = 0;  // the start's, thousandths
    bool inked = false;
    std::size_t best = 0, best_word = 0;
    for (std::size_t end = 1; end < bytes.size(); ++end) {
        const HelveticaGlyph& glyph = win_ansi_glyph(font, static_cast<unsigned char>(bytes[end - 1]));
        if (glyph.right > glyph.left) {
            ink_left = inked ? std::min(ink_left, advance + glyph.left) : advance + glyph.left;
            ink_right = inked ? std::max(ink_right, advance + glyph.right) : advance + glyph.right;
            inked = true;
        }
        advance += glyph.width;
        if (hangs(bytes[end - 1])) continue;
        const int left = std::min({0, inked ? ink_left : 0, advance + ellipsis.left});
        const int right = std::max({advance + ellipsis.width, inked ? ink_right : 0, advance + ellipsis.right});
        if (right - left > most) break;  // a longer start is no narrower
        best = end;
        if (bytes[end] == ' ') best_word = end;
    }
    std::string cut = bytes.substr(0, best_word != 0 ? best_word : best);
    cut += static_cast<char>(kWinAnsiEllipsis);
    return cut;
}

}  // namespace

LineStyle line_style(LineKind kind, double scale) {
    if (kind == LineKind::kPrice) return {kPriceLineSize * scale, TextFont::kBold};
    return {kTextLineSize * scale, TextFont::kRegular};
}

double line_slot_height(const LineStyle& style) {
    const FontHeight height = font_height(style.font);
    return (height.top - height.bottom) * style.size;
}

double lines_height(std::span<const LineStyle> styles) {
    double height = 0;
    for (const LineStyle& style : styles) height += line_slot_height(style) + kLineGap;
    return height;
}

FittedLine fitted_line(std::string_view utf8, const LineStyle& style, double width) {
    FittedLine line{win_ansi_text(utf8), style.size, {}};
    line.ink = win_ansi_ink(style.font, line.bytes);
    const double ink = ink_width(line.ink);
    if (ink * style.size <= width) return line;
    line.size = written_size(width / ink);
    if (line.size >= kSmallestLineSize) return line;
    line.size = kSmallestLineSize;
    line.bytes = cut_line(line.bytes, style.font, line.size, width);
    line.ink = win_ansi_ink(style.font, line.bytes);
    return line;
}

std::vector<PlacedLine> placed_label_lines(std::span<const LineStyle> styles, std::span<const LabelLine> lines,
                                           double left, double width, double top) {
    std::vector<PlacedLine> placed;
    for (std::size_t i = 0; i < styles.size() && i < lines.size(); ++i) {
        const LineStyle& style = styles[i];
        const double slot = line_slot_height(style);
        FittedLine line = fitted_line(lines[i].text, style, width);
        if (!line.ink.empty) {
            // Centred across, and in its slot where it was set smaller.
            const FontHeight height = font_height(style.font);
            const double x = left + width / 2 - (extent_left(line.ink) + extent_right(line.ink)) / 2 * line.size;
            const double y = top - (slot - (height.top - height.bottom) * line.size) / 2 - height.top * line.size;
            placed.push_back({line.size, x, y, style.font, std::move(line.bytes)});
        }
        top -= slot + kLineGap;
    }
    return placed;
}

void append_placed_lines(std::string& out, std::span<const PlacedLine> lines) {
    for (const PlacedLine& line : lines) {
        append_text_start(out, line.font == TextFont::kBold ? kPriceFontName : kTextFontName, line.size, line.x, line.y);
        append_string_bytes(out, line.bytes);
        out += kPlacedTextEnd;
    }
}

}  // namespace label
