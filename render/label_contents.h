// The drawing of one label as PDF content: the caption's text object (the
// ISBN line above the bars, the digit line below) and the bar lines, every
// line ending in LF, in the label's own space of 122 by 95 points. The label
// file shows it on a page of its own; a sheet places it in each cell.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "number/ean13_number.h"

namespace label {

// The label's page, in points: the drawing's own space, and the size every
// sheet cell scales from.
inline constexpr int kLabelWidthPoints = 122;
inline constexpr int kLabelHeightPoints = 95;

// The content stream starts the caption's text object at (11, 75) in
// 10-point Helvetica with 0.5 points between characters; the caption line
// and "ET" follow, then the bar lines.
inline constexpr std::array<std::string_view, 2> kTextStart = {
    "BT",
    "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc",
};
inline constexpr std::string_view kTextEnd = "ET";
// The same figures as numbers, for the drawings that place the texts
// themselves (render/label_shapes.h): the caption's start, the font's size
// and the spacing between characters, and the digit line's move from the
// caption's start (" -4 -60 Td" below).
inline constexpr double kCaptionX = 11, kCaptionY = 75, kTextSize = 10, kCharacterSpacing = 0.5;
inline constexpr double kDigitLineX = kCaptionX - 4, kDigitLineY = kCaptionY - 60;
static_assert(kTextStart[1] == "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc" && kCaptionX == 11 && kCaptionY == 75 &&
              kTextSize == 10 && kCharacterSpacing == 0.5);

// Writes the drawing at `out`, at most label_contents_room() bytes, and
// returns its end: the text object, then the bar lines of render/bar_list.h.
// The ISBN text is escaped inside its PDF string; a caption longer than 13
// characters is set smaller (symbol/caption_fit.h).
std::size_t label_contents_room(const Ean13Number& number);
char* put_label_contents(char* out, const Ean13Number& number);
// The text object alone, the drawing's start, at `out` (at most
// label_text_room() bytes) or after the end of a string.
std::size_t label_text_room(const Ean13Number& number);
char* put_label_text(char* out, const Ean13Number& number);
void append_label_text(std::string& out, const Ean13Number& number);

// The texts of the drawing as it shows them: the caption line (with the
// blank it starts with) and its size in points, and the digit line.
struct LabelTexts {
    std::string caption, digits;
    double caption_size = kTextSize;
};
LabelTexts label_texts(const Ean13Number& number);

// The ISBN text as a PDF string's bytes: in the font's own encoding, with
// "(", ")", "\\" and control bytes escaped, at most four bytes for each of
// the text's.
inline constexpr std::size_t kMostCaptionBytesPerByte = 4;
char* put_caption_text(char* out, std::string_view text);
void append_caption_text(std::string& out, std::string_view text);

// The characters of a text as the font shows them: a character its
// encoding has as its Unicode value, any other (or a byte that is no UTF-8)
// as "?", a control byte as none: what append_caption_text() makes of it.
std::u32string font_characters(std::string_view text);

// A text object of its own: "BT /F1 size Tf 1 0 0 1 x y Tm (prefix text)
// Tj ET" and LF, the numbers with three decimals, `text` as a caption's.
void append_placed_text(std::string& out, double size, double x, double y, std::string_view prefix,
                        std::string_view text);
// Its parts for a text in another font: the start up to the string's "(",
// the bytes of a single-byte encoding escaped as a caption's are (every byte
// beyond ASCII as an octal escape), and the end after the string.
void append_text_start(std::string& out, std::string_view font, double size, double x, double y);
void append_string_bytes(std::string& out, std::string_view bytes);
inline constexpr std::string_view kPlacedTextEnd = ") Tj ET\n";

}  // namespace label
