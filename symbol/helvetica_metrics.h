// Helvetica's metrics, the one table of them: what the caption sizes and
// the drawings that place their texts themselves (the compact cells, the
// cover artwork) need to know of the font. It is a base-14 font every PDF
// and PostScript reader has, so its metrics are known without embedding it.
// Constant data and plain functions: any thread may use them.
#pragma once

#include <array>
#include <string_view>

#include "text/characters.h"

namespace label {

// A glyph's advance and the box of its ink (left, bottom, right, top from
// the origin on the baseline), in thousandths of the em.
struct HelveticaGlyph {
    short width, left, bottom, right, top;
};

// The glyphs of the printable ASCII characters 0x20 to 0x7E, as Adobe's
// Helvetica AFM (Core 14, version 002.000) gives their WX and B figures.
inline constexpr std::array<HelveticaGlyph, 95> kHelveticaGlyphs = {{
    {278, 0, 0, 0, 0},          // blank
    {278, 90, 0, 187, 718},     // ! exclam
    {355, 70, 463, 285, 718},   // " quotedbl
    {556, 28, 0, 529, 688},     // # numbersign
    {556, 32, -115, 520, 775},  // $ dollar
    {889, 39, -19, 850, 703},   // % percent
    {667, 44, -15, 645, 718},   // & ampersand
    {191, 59, 463, 132, 718},   // ' quotesingle
    {333, 68, -207, 299, 733},  // ( parenleft
    {333, 34, -207, 265, 733},  // ) parenright
    {389, 39, 431, 349, 718},   // * asterisk
    {584, 39, 0, 545, 505},     // + plus
    {278, 87, -147, 191, 106},  // , comma
    {333, 44, 232, 289, 322},   // - hyphen
    {278, 87, 0, 191, 106},     // . period
    {278, -17, -19, 295, 737},  // / slash
    {556, 37, -19, 519, 703},   // 0 zero
    {556, 101, 0, 359, 703},    // 1 one
    {556, 26, 0, 507, 703},     // 2 two
    {556, 34, -19, 522, 703},   // 3 three
    {556, 25, 0, 523, 703},     // 4 four
    {556, 32, -19, 514, 688},   // 5 five
    {556, 38, -19, 518, 703},   // 6 six
    {556, 37, 0, 523, 688},     // 7 seven
    {556, 38, -19, 517, 703},   // 8 eight
    {556, 42, -19, 514, 703},   // 9 nine
    {278, 87, 0, 191, 516},     // : colon
    {278, 87, -147, 191, 516},  // ; semicolon
    {584, 48, 11, 536, 495},    // < less
    {584, 39, 115, 545, 390},   // = equal
    {584, 48, 11, 536, 495},    // > greater
    {556, 56, 0, 492, 727},     // ? question
    {1015, 147, -19, 868, 737}, // @ at
    {667, 14, 0, 654, 718},     // A A
    {667, 74, 0, 627, 718},     // B B
    {722, 44, -19, 681, 737},   // C C
    {722, 81, 0, 674, 718},     // D D
    {667, 86, 0, 616, 718},     // E E
    {611, 86, 0, 583, 718},     // F F
    {778, 48, -19, 704, 737},   // G G
    {722, 77, 0, 646, 718},     // H H
    {278, 91, 0, 188, 718},     // I I
    {500, 17, -19, 428, 718},   // J J
    {667, 76, 0, 663, 718},     // K K
    {556, 76, 0, 537, 718},     // L L
    {833, 73, 0, 761, 718},     // M M
    {722, 76, 0, 646, 718},     // N N
    {778, 39, -19, 739, 737},   // O O
    {667, 86, 0, 622, 718},     // P P
    {778, 39, -56, 739, 737},   // Q Q
    {722, 88, 0, 684, 718},     // R R
    {667, 49, -19, 620, 737},   // S S
    {611, 14, 0, 597, 718},     // T T
    {722, 79, -19, 644, 718},   // U U
    {667, 20, 0, 647, 718},     // V V
    {944, 16, 0, 928, 718},     // W W
    {667, 19, 0, 648, 718},     // X X
    {667, 14, 0, 653, 718},     // Y Y
    {611, 23, 0, 588, 718},     // Z Z
    {278, 63, -196, 250, 722},  // [ bracketleft
    {278, -17, -19, 295, 737},  // backslash
    {278, 28, -196, 215, 722},  // ] bracketright
    {469, -14, 264, 483, 688},  // ^ asciicircum
    {556, 0, -125, 556, -75},   // _ underscore
    {333, 14, 593, 211, 734},   // ` grave
    {556, 36, -15, 530, 538},   // a a
    {556, 58, -15, 517, 718},   // b b
    {500, 30, -15, 477, 538},   // c c
    {556, 35, -15, 499, 718},   // d d
    {556, 40, -15, 516, 538},   // e e
    {278, 14, 0, 262, 728},     // f f
    {556, 40, -220, 499, 538},  // g g
    {556, 65, 0, 491, 718},     // h h
    {222, 67, 0, 155, 718},     // i i
    {222, -16, -210, 155, 718}, // j j
    {500, 67, 0, 501, 718},     // k k
    {222, 67, 0, 155, 718},     // l l
    {833, 65, 0, 769, 538},     // m m
    {556, 65, 0, 491, 538},     // n n
    {556, 35, -14, 521, 538},   // o o
    {556, 58, -207, 517, 538},  // p p
    {556, 35, -207, 494, 538},  // q q
    {333, 77, 0, 332, 538},     // r r
    {500, 32, -15, 464, 538},   // s s
    {278, 14, -7, 257, 669},    // t t
    {556, 68, -15, 489, 523},   // u u
    {500, 8, 0, 492, 523},      // v v
    {722, 14, 0, 709, 523},     // w w
    {500, 11, 0, 490, 523},     // x x
    {500, 11, -214, 489, 523},  // y y
    {500, 31, 0, 469, 523},     // z z
    {334, 42, -196, 292, 722},  // { braceleft
    {260, 94, -225, 167, 775},  // | bar
    {334, 42, -196, 292, 722},  // } braceright
    {584, 61, 180, 523, 326},   // ~ asciitilde
}};

// The AFM's CapHeight, of the em: the nominal height of capitals and
// digits, by which texts are sized.
inline constexpr double kCapHeight = 0.718;

// Whether the table holds the glyph of a character's (first) byte, and
// that glyph.
constexpr bool has_helvetica_glyph(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
constexpr const HelveticaGlyph& helvetica_glyph(unsigned char c) { return kHelveticaGlyphs[c - 0x20]; }

// A text's width in ems; a character beyond ASCII counts as a digit.
constexpr double width_in_ems(std::string_view text) {
    double width = 0;
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        width += (has_helvetica_glyph(c) ? helvetica_glyph(c).width : 556) / 1000.0;
    }
    return width;
}

// The ink of a text set from the origin, in ems: its left and right from
// the text's start, its bottom and top from the baseline (the round
// digits' and capitals' overshoot below and above, as the glyph boxes
// have them). A character beyond ASCII counts as a digit's advance filled
// from the bottom to the top of the font's box, so no accented capital
// reaches further; a text with no ink (blanks) has an empty box.
struct TextInk {
    double advance = 0;
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;
};
TextInk text_ink(std::string_view text);
// A text's glyph boxes gathered one by one in thousandths of the em, and
// then its ink in ems: the same figures as each box's in ems compared in
// turn (a division by 1000 keeps their order), in whole numbers.
class GlyphInk {
public:
    // A glyph's box set `at_x` thousandths from the text's start; a box
    // with no width (a blank's) adds nothing.
    void add(int at_x, int left, int bottom, int right, int top) {
        if (right <= left) return;
        const int l = at_x + left, r = at_x + right;
        if (!inked_) {
            inked_ = true;
            left_ = l, bottom_ = bottom, right_ = r, top_ = top;
            return;
        }
        left_ = l < left_ ? l : left_;
        right_ = r > right_ ? r : right_;
        bottom_ = bottom < bottom_ ? bottom : bottom_;
        top_ = top > top_ ? top : top_;
    }
    // The ink with `advance` (ems).
    TextInk ink(double advance) const {
        TextInk ink;
        ink.advance = advance;
        if (!inked_) return ink;
        ink.left = left_ / 1000.0;
        ink.bottom = bottom_ / 1000.0;
        ink.right = right_ / 1000.0;
        ink.top = top_ / 1000.0;
        ink.empty = false;
        return ink;
    }

private:
    bool inked_ = false;
    int left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;
};

}  // namespace label
