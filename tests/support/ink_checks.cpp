/*
 * Measures where the ink of a cover falls, so that tests can check it against the canvas. The
 * file's text is read line by line with patterns for SVG, PDF or EPS, and bars and texts are
 * brought to one system with y upwards. Each text's box is then worked out from the font's glyph
 * boxes, and the boxes are gathered into bars, caption, digits and everything. What can't be
 * measured is added to a string of problems, and reading goes on.
 */
#include "tests/support/ink_checks.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace testing_support {
namespace {

// width is the advance to the next character; the other four are the edges of the ink, measured
// from the glyph's origin on the baseline, so bottom is negative where a glyph dips below it.
struct Glyph {
    char c;
    int width, left, bottom, right, top;  // thousandths of the em
};
// Adobe's Helvetica AFM: WX and B of the characters a caption and the
// digits use.
constexpr Glyph kGlyphs[] = {
    {' ', 278, 0, 0, 0, 0},        {'-', 333, 44, 232, 289, 322},  {'0', 556, 37, -19, 519, 703},
    {'1', 556, 101, 0, 359, 703},  {'2', 556, 26, 0, 507, 703},    {'3', 556, 34, -19, 522, 703},
    {'4', 556, 25, 0, 523, 703},   {'5', 556, 32, -19, 514, 688},  {'6', 556, 38, -19, 518, 703},
    {'7', 556, 37, 0, 523, 688},   {'8', 556, 38, -19, 517, 703},  {'9', 556, 42, -19, 514, 703},
    {'B', 667, 74, 0, 627, 718},   {'I', 278, 91, 0, 188, 718},    {'M', 833, 73, 0, 761, 718},
    {'N', 722, 76, 0, 646, 718},   {'S', 667, 49, -19, 620, 737},  {'X', 667, 19, 0, 648, 718},
    // and of the letters of the tests' plain titles, and the ellipsis
    // (WinAnsiEncoding's 0x85) that ends a title cut short
    {'a', 556, 36, -15, 530, 538}, {'c', 500, 30, -15, 477, 538},  {'d', 556, 35, -15, 499, 718},
    {'e', 556, 40, -15, 516, 538}, {'g', 556, 40, -220, 499, 538}, {'h', 556, 65, 0, 491, 718},
    {'i', 222, 67, 0, 155, 718},   {'l', 222, 67, 0, 155, 718},    {'m', 833, 65, 0, 769, 538},
    {'n', 556, 65, 0, 491, 538},   {'o', 556, 35, -14, 521, 538},  {'r', 333, 77, 0, 332, 538},
    {'s', 500, 32, -15, 464, 538}, {'t', 278, 14, -7, 257, 669},   {'u', 556, 68, -15, 489, 523},
    {'y', 500, 11, -214, 489, 523}, {'L', 556, 76, 0, 537, 718},   {'U', 722, 79, -19, 644, 718},
    {',', 278, 87, -147, 191, 106},  {'\x85', 1000, 115, 0, 885, 106},
};
// Adobe's Helvetica-Bold AFM: WX and B of a price's characters.
constexpr Glyph kBoldGlyphs[] = {
    {'0', 556, 32, -19, 524, 710}, {'1', 556, 69, 0, 378, 710},    {'2', 556, 26, 0, 511, 710},
    {'3', 556, 27, -19, 516, 710}, {'4', 556, 27, 0, 526, 710},    {'5', 556, 27, -19, 516, 698},
    {'6', 556, 31, -19, 520, 710}, {'7', 556, 25, 0, 528, 698},    {'8', 556, 32, -19, 524, 710},
    {'9', 556, 30, -19, 522, 710}, {',', 278, 64, -168, 214, 146}, {' ', 278, 0, 0, 0, 0},
};

// Takes a string so that a regex match group can be passed as it is.
double number(const std::string& text) { return std::stod(text); }

}  // namespace

void InkBox::add(double l, double b, double r, double t) {
    left = std::min(left, l);
    bottom = std::min(bottom, b);
    right = std::max(right, r);
    top = std::max(top, t);
}

// Walks the text, placing each glyph's box at the advances summed so far. "10" at size 10 from x
// 0: the 1 starts its ink at 1.01, the 0 is moved on by 556 and ends at (556 + 519) * 10 / 1000 =
// 10.75.
InkBox text_ink(std::string_view text, double x, double y, double size, std::string& problems, bool bold) {
    InkBox box;
    // Kept in whole thousandths of the em and scaled only when a box is added, so no rounding
    // piles up along the text.
    int at = 0;
    const Glyph* begin = bold ? std::begin(kBoldGlyphs) : std::begin(kGlyphs);
    const Glyph* end = bold ? std::end(kBoldGlyphs) : std::end(kGlyphs);
    for (char c : text) {
        const Glyph* glyph = std::find_if(begin, end, [c](const Glyph& g) { return g.c == c; });
        // A character missing from the table adds no ink and no advance, so the rest of the box
        // falls short; the note in problems is what warns of it.
        if (glyph == end) {
            problems += std::string("no glyph box for '") + c + "'; ";
            continue;
        }
        // A blank has no ink and must not stretch the box, but it still moves the next glyph on.
        if (glyph->right > glyph->left)
            box.add(x + (at + glyph->left) * size / 1000, y + glyph->bottom * size / 1000,
                    x + (at + glyph->right) * size / 1000, y + glyph->top * size / 1000);
        at += glyph->width;
    }
    return box;
}

CoverInk cover_ink(const std::string& file) {
    CoverInk ink;
    std::smatch m;
    // Each text with its baseline's start and size, y upwards.
    struct Shown {
        std::string text;
        double x, y, size;
    };
    std::vector<Shown> texts;
    std::istringstream in(file);
    // Told apart by their first bytes; what is neither SVG nor EPS is read as PDF.
    const bool svg = file.starts_with("<?xml"), eps = file.starts_with("%!PS");
    if (svg) {
        static const std::regex canvas(R"|(viewBox="0 0 ([0-9.]+) ([0-9.]+)")|");
        // Matches a whole line with just these four attributes, so a rectangle with any other,
        // such as a fill, is not taken for a bar.
        static const std::regex rect(R"|(^<rect x="([0-9.]+)" y="([0-9.]+)" width="([0-9.]+)" height="([0-9.]+)"/>$)|");
        static const std::regex shown(R"|(^<text x="(-?[0-9.]+)" y="([0-9.]+)" font-size="([0-9.]+)">(.*)</text>$)|");
        // Must come before the lines are read, because the height is needed to turn each y over.
        if (std::regex_search(file, m, canvas)) ink.width = number(m[1]), ink.height = number(m[2]);
        for (std::string line; std::getline(in, line);) {
            if (std::regex_match(line, m, rect)) {
                // SVG counts y downwards from the top. On a canvas 100 high, a bar at y 10 and 60
                // high has its foot at 100 - 10 - 60 = 30 and its top at 90.
                const double y = ink.height - number(m[2]) - number(m[4]);
                ink.bars.add(number(m[1]), y, number(m[1]) + number(m[3]), y + number(m[4]));
            } else if (std::regex_match(line, m, shown)) {
                // A text's y is its baseline, so it is turned over with no height taken off.
                texts.push_back({m[4], number(m[1]), ink.height - number(m[2]), number(m[3])});
            }
        }
    } else {
        // PDF and EPS: the canvas's box, then the bars' boxes ("x y w h re"
        // or "x y w h R"), then the texts.
        static const std::regex eps_canvas(R"(%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+))");
        static const std::regex pdf_canvas(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
        static const std::regex pdf_rect(R"(^([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) re$)");
        static const std::regex eps_rect(R"(^([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) R$)");
        // The groups come as size, x, y, text, here and in the EPS pattern, while the SVG one
        // gives x, y, size, text; the indexes used below follow that.
        static const std::regex pdf_text(R"(^BT /F1 ([0-9.]+) Tf 1 0 0 1 (-?[0-9.]+) ([0-9.]+) Tm \((.*)\) Tj ET$)");
        static const std::regex eps_text(
            R"(^/Helvetica findfont ([0-9.]+) scalefont setfont (-?[0-9.]+) ([0-9.]+) moveto \((.*)\) show$)");
        if (std::regex_search(file, m, eps ? eps_canvas : pdf_canvas)) ink.width = number(m[1]), ink.height = number(m[2]);
        // The canvas is painted with the same kind of rectangle as the bars, so rectangles count
        // only once a line has set the ink to black. Texts are taken either way.
        bool dark = false;  // past the white canvas
        for (std::string line; std::getline(in, line);) {
            if (line == "0 g" || line == "0 setgray") dark = true;
            if (dark && std::regex_match(line, m, eps ? eps_rect : pdf_rect))
                ink.bars.add(number(m[1]), number(m[2]), number(m[1]) + number(m[3]), number(m[2]) + number(m[4]));
            else if (std::regex_match(line, m, eps ? eps_text : pdf_text))
                texts.push_back({m[4], number(m[2]), number(m[3]), number(m[1])});
        }
    }
    // Only noted, with no return. With no texts at all the search for the caption gives end() and
    // the loop doesn't run, so nothing is dereferenced.
    if (ink.width <= 0 || ink.height <= 0 || ink.bars.empty() || texts.size() < 4) ink.problems += "not a cover; ";
    // The caption is the longest text; the digits are those below the bars.
    const auto caption = std::max_element(texts.begin(), texts.end(),
                                          [](const Shown& a, const Shown& b) { return a.text.size() < b.text.size(); });
    // The caption is known by its position, not its wording. Any other text is a digit when its
    // top lies under the bars' middle: with bars from 10 to 90, under 50. A text higher up counts
    // only in the whole.
    for (auto t = texts.begin(); t != texts.end(); ++t) {
        const InkBox box = text_ink(t->text, t->x, t->y, t->size, ink.problems);
        ink.all.add(box);
        if (t == caption) ink.caption.add(box);
        else if (box.top < ink.bars.bottom + (ink.bars.top - ink.bars.bottom) / 2) ink.digits.add(box);
    }
    ink.all.add(ink.bars);
    return ink;
}

}  // namespace testing_support
