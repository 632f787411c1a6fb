// The fixed text of every label file, object by object (PDF 1.4, Adobe's
// PDF Reference, third edition): one page of 122 by 95 points showing a
// content stream in the base-14 font Helvetica. The writer adds the object
// frames, the stream's length, the cross-reference table and the trailer.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/number_text.h"

namespace label {

// The label's page, in points: the drawing's own space, and the size every
// sheet cell scales from.
inline constexpr int kLabelWidthPoints = 122;
inline constexpr int kLabelHeightPoints = 95;

// "/MediaBox [0 0 122 95]", from the size above.
struct MediaBoxLine {
    std::array<char, 48> bytes{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {bytes.data(), size}; }
};
inline constexpr MediaBoxLine kLabelMediaBox = [] {
    MediaBoxLine line;
    char* at = line.bytes.data();
    for (char c : std::string_view("/MediaBox [0 0 ")) *at++ = c;
    at = text::put_decimal(at, kLabelWidthPoints);
    *at++ = ' ';
    at = text::put_decimal(at, kLabelHeightPoints);
    *at++ = ']';
    line.size = static_cast<std::size_t>(at - line.bytes.data());
    return line;
}();

// A binary comment on line 2 tells transfer programs the file is not text.
inline constexpr std::array<std::string_view, 2> kPdfHeader = {"%PDF-1.4", "%\xE2\xE3\xCF\xD3"};

inline constexpr std::array<std::string_view, 4> kCatalogObject = {
    "<</Outlines 2 0 R",
    "/Pages 3 0 R",
    "/Type /Catalog",
    ">>",
};
inline constexpr std::array<std::string_view, 3> kOutlinesObject = {
    "<</Type /Outlines",
    "/Count 0",
    ">>",
};
inline constexpr std::array<std::string_view, 4> kPagesObject = {
    "<</Kids [4 0 R]",
    "/Type /Pages",
    "/Count 1",
    ">>",
};
inline constexpr std::array<std::string_view, 9> kPageObject = {
    "<</Parent 3 0 R",
    "/Resources <</Font <</F1 5 0 R",
    ">>",
    "/ProcSet 6 0 R",
    ">>",
    kLabelMediaBox.view(),
    "/Type /Page",
    "/Contents 7 0 R",
    ">>",
};
inline constexpr std::array<std::string_view, 6> kFontObject = {
    "<</BaseFont /Helvetica",
    "/Subtype /Type1",
    "/Name /F1",
    "/Type /Font",
    "/Encoding /MacRomanEncoding",
    ">>",
};
inline constexpr std::array<std::string_view, 1> kProcSetObject = {
    "[/PDF /Text]",
};

// Objects 1 to 6 in file order; object 7 is the content stream.
inline constexpr std::array<std::span<const std::string_view>, 6> kLabelObjects = {
    kCatalogObject, kOutlinesObject, kPagesObject, kPageObject, kFontObject, kProcSetObject,
};
inline constexpr int kCatalogNumber = 1;
inline constexpr int kContentsNumber = 7;

// A sheet: the catalogue (object 1), the page tree (2), the font (3), the
// resources every page shares (4: the font and the bar forms of
// label/bar_forms.h), then each page and its content stream, and last the
// forms its pages used; the tree and the resources are written at the end.
// A page's dictionary is the start, its MediaBox, "/Resources 4 0 R",
// "/Contents N 0 R" and ">>".
// Its catalogue asks viewers to print at actual size (PDF 1.6's
// PrintScaling, which older readers ignore): a scaled print misses the cells.
inline constexpr std::array<std::string_view, 5> kSheetCatalogObject = {
    "<</Type /Catalog",
    "/Pages 2 0 R",
    "/ViewerPreferences <</PrintScaling /None",
    ">>",
    ">>",
};
inline constexpr std::array<std::string_view, 2> kSheetPageStart = {
    "<</Type /Page",
    "/Parent 2 0 R",
};
// The sheet's shared resources start so, then name the forms.
inline constexpr std::array<std::string_view, 3> kSheetResourcesStart = {
    "<</Font <</F1 3 0 R",
    ">>",
    "/ProcSet [/PDF /Text]",
};
inline constexpr std::string_view kSheetPageResources = "/Resources 4 0 R";
inline constexpr int kSheetCatalogNumber = 1;
inline constexpr int kSheetPageTreeNumber = 2;
inline constexpr int kSheetFontNumber = 3;
inline constexpr int kSheetResourcesNumber = 4;
constexpr int sheet_page_number(int page) { return 5 + 2 * page; }
constexpr int sheet_contents_number(int page) { return 6 + 2 * page; }
// A cover is a sheet of one page and no forms: its page tree.
inline constexpr std::array<std::string_view, 4> kCoverPagesObject = {
    "<</Type /Pages",
    "/Count 1",
    "/Kids [5 0 R]",
    ">>",
};

// The font's encoding, PDF's MacRomanEncoding (PDF Reference, third
// edition, appendix D): the character of codes 0x80 to 0xFF, as Unicode,
// where the standard Latin character set of the base-14 fonts has it; 0
// where it has none (the mathematical signs, the Apple logo, the currency
// sign, the no-break space).
inline constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,  // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,  // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,  // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0,      0x00C6, 0x00D8,
    0,      0x00B1, 0,      0,      0x00A5, 0x00B5, 0,      0,       // 0xB0
    0,      0,      0,      0x00AA, 0x00BA, 0,      0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0,      0x0192, 0,      0,      0x00AB,  // 0xC0
    0x00BB, 0x2026, 0,      0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0,       // 0xD0
    0x00FF, 0x0178, 0x2044, 0,      0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,  // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0,      0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,  // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// The content stream starts the caption's text object at (11, 75) in
// 10-point Helvetica with 0.5 points between characters; the caption line
// and "ET" follow, then the bar lines.
inline constexpr std::array<std::string_view, 2> kTextStart = {
    "BT",
    "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc",
};
inline constexpr std::string_view kTextEnd = "ET";

}  // namespace label
