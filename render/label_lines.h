// The text lines a label carries above its caption when a sheet is asked
// for them: a book's title, its price, any column of its list line. A line
// is set in Helvetica, a price in Helvetica-Bold and larger, both in
// WinAnsiEncoding (symbol/win_ansi.h) as the document's fonts /F2 and /F3;
// each is centred across the cell, its ink (the glyphs' boxes) and its
// advances (by which readers box a text) inside the room it is given: a
// line too wide is set smaller, down to
// kSmallestLineSize, then cut after a word with an ellipsis. Vertically each
// line has the slot of its font's box at its layout's size, so no glyph,
// accented capitals and descenders included, leaves it. Plain functions:
// any thread may use them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbol/win_ansi.h"

namespace label {

enum class LineKind { kText, kPrice };
inline constexpr int kMostLabelLines = 3;

// One line's text (UTF-8) and kind.
struct LabelLine {
    std::string text;
    LineKind kind = LineKind::kText;
};

// A line's size and font in a layout.
struct LineStyle {
    double size = 0;  // points
    TextFont font = TextFont::kRegular;
};

// The sizes of a layout at scale 1, and the smallest scale a layout takes:
// a text line at 9 points, a price at 12 in bold; at the smallest scale 6
// and 8. A line too wide for its cell goes down to kSmallestLineSize.
inline constexpr double kTextLineSize = 9, kPriceLineSize = 12;
inline constexpr double kSmallestLineScale = 2.0 / 3;
inline constexpr double kSmallestLineSize = 6;
// Points between two lines, and between the last one and what follows.
inline constexpr double kLineGap = 1;
// The fonts' names in the document's resources.
inline constexpr std::string_view kTextFontName = "/F2", kPriceFontName = "/F3";

LineStyle line_style(LineKind kind, double scale);
// The slot of a line of `style`: its font's box at its size.
double line_slot_height(const LineStyle& style);
// The height lines of these styles take, a gap after each.
double lines_height(std::span<const LineStyle> styles);

// A line fitted to `width` points: its WinAnsi bytes (cut, with the
// ellipsis, where it had to be), the size it is set at and its ink in ems.
struct FittedLine {
    std::string bytes;
    double size = 0;
    TextInk ink;
};
FittedLine fitted_line(std::string_view utf8, const LineStyle& style, double width);

// Where `lines` set in `styles` (one each) go, from `top` downwards, each
// centred between `left` and `left + width`: a line's size, its start on
// the baseline, its font and its WinAnsi bytes; a line with no ink has none.
struct PlacedLine {
    double size, x, y;
    TextFont font;
    std::string bytes;
};
std::vector<PlacedLine> placed_label_lines(std::span<const LineStyle> styles, std::span<const LabelLine> lines,
                                           double left, double width, double top);
// Appends their text objects.
void append_placed_lines(std::string& out, std::span<const PlacedLine> lines);

}  // namespace label
