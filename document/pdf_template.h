// The fixed text of every label file, object by object (PDF 1.4, Adobe's
// PDF Reference, third edition): one page of 122 by 95 points showing a
// content stream in the base-14 font Helvetica. The writer adds the object
// frames, the stream's length, the cross-reference table and the trailer.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "render/label_contents.h"
#include "text/number_text.h"

namespace label {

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
// render/bar_forms.h), then each page and its content stream, and last the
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

}  // namespace label
