// The fixed objects of every PDF file, as tables (PDF 1.4, Adobe's PDF
// Reference, third edition): a label is one page of 122 by 95 points
// showing a content stream in the base-14 font Helvetica; a sheet, a roll
// and a cover are pages of their paper's size sharing one resources
// dictionary. References are slots, filled from the writer's handles
// (document/pdf_objects.h); the writer adds the object frames, the streams'
// lengths, the cross-reference table and the trailer.
#pragma once

#include <array>
#include <string_view>

#include "document/pdf_objects.h"

namespace label {

// A binary comment on line 2 tells transfer programs the file is not text.
inline constexpr std::array<std::string_view, 2> kPdfHeader = {"%PDF-1.4", "%\xE2\xE3\xCF\xD3"};

inline constexpr PdfLine kCatalogObject[] = {
    {"<</Outlines ", PdfSlot::kOutlines},
    {"/Pages ", PdfSlot::kPageTree},
    {"/Type /Catalog"},
    {">>"},
};
inline constexpr PdfLine kOutlinesObject[] = {
    {"<</Type /Outlines"},
    {"/Count 0"},
    {">>"},
};
inline constexpr PdfLine kPagesObject[] = {
    {"<</Kids [", PdfSlot::kPage, "]"},
    {"/Type /Pages"},
    {"/Count 1"},
    {">>"},
};
inline constexpr PdfLine kLabelPageBeforeBox[] = {
    {"<</Parent ", PdfSlot::kPageTree},
    {"/Resources <</Font <</F1 ", PdfSlot::kFont},
    {">>"},
    {"/ProcSet ", PdfSlot::kProcSet},
    {">>"},
};
inline constexpr PdfLine kLabelPageAfterBox[] = {
    {"/Type /Page"},
    {"/Contents ", PdfSlot::kContents},
    {">>"},
};
inline constexpr PdfPageKind kLabelPage = {kLabelPageBeforeBox, kLabelPageAfterBox};
inline constexpr PdfLine kFontObject[] = {
    {"<</BaseFont /Helvetica"},
    {"/Subtype /Type1"},
    {"/Name /F1"},
    {"/Type /Font"},
    {"/Encoding /MacRomanEncoding"},
    {">>"},
};
inline constexpr PdfLine kProcSetObject[] = {
    {"[/PDF /Text]"},
};

// A label's objects in file order, its page of the label's size; its
// content stream (kContents) follows them, each label's own.
inline constexpr PdfObjectRow kLabelObjects[] = {
    {PdfSlot::kCatalog, kCatalogObject}, {PdfSlot::kOutlines, kOutlinesObject},
    {PdfSlot::kPageTree, kPagesObject},  {PdfSlot::kPage, {}, &kLabelPage},
    {PdfSlot::kFont, kFontObject},       {PdfSlot::kProcSet, kProcSetObject},
};

// A sheet's objects, numbered in this order, then each page and its
// content stream, and last the bar forms its pages used
// (render/bar_forms.h). The catalogue and the font come first in the file,
// the page tree and the resources (the font and the forms) at the end.
// A cover is a sheet of one page and no forms.
inline constexpr PdfSlot kSheetSlots[] = {PdfSlot::kCatalog, PdfSlot::kPageTree, PdfSlot::kFont,
                                          PdfSlot::kResources};
inline constexpr PdfSlot kSheetPageSlots[] = {PdfSlot::kPage, PdfSlot::kContents};
// Its catalogue asks viewers to print at actual size (PDF 1.6's
// PrintScaling, which older readers ignore): a scaled print misses the cells.
inline constexpr PdfLine kSheetCatalogObject[] = {
    {"<</Type /Catalog"},
    {"/Pages ", PdfSlot::kPageTree},
    {"/ViewerPreferences <</PrintScaling /None"},
    {">>"},
    {">>"},
};
inline constexpr PdfLine kSheetPageBeforeBox[] = {
    {"<</Type /Page"},
    {"/Parent ", PdfSlot::kPageTree},
};
inline constexpr PdfLine kSheetPageAfterBox[] = {
    {"/Resources ", PdfSlot::kResources},
    {"/Contents ", PdfSlot::kContents},
    {">>"},
};
// A sheet's page, a roll's (its paper one label) and a cover's alike.
inline constexpr PdfPageKind kSheetPage = {kSheetPageBeforeBox, kSheetPageAfterBox};
// The shared resources start so; a sheet's then name the forms; ">>" ends them.
inline constexpr PdfLine kSheetResourcesStart[] = {
    {"<</Font <</F1 ", PdfSlot::kFont},
    {">>"},
    {"/ProcSet [/PDF /Text]"},
};
// A sheet whose labels carry text lines (render/label_lines.h) has two
// more fonts, after the first, in WinAnsiEncoding, which its resources name.
inline constexpr PdfSlot kSheetLineFontSlots[] = {PdfSlot::kTextFont, PdfSlot::kPriceFont};
inline constexpr PdfLine kTextFontObject[] = {
    {"<</BaseFont /Helvetica"}, {"/Subtype /Type1"}, {"/Name /F2"}, {"/Type /Font"}, {"/Encoding /WinAnsiEncoding"}, {">>"},
};
inline constexpr PdfLine kPriceFontObject[] = {
    {"<</BaseFont /Helvetica-Bold"}, {"/Subtype /Type1"}, {"/Name /F3"}, {"/Type /Font"}, {"/Encoding /WinAnsiEncoding"}, {">>"},
};
inline constexpr PdfLine kSheetWithLinesResourcesStart[] = {
    {"<</Font <</F1 ", PdfSlot::kFont},
    {"/F2 ", PdfSlot::kTextFont},
    {"/F3 ", PdfSlot::kPriceFont},
    {">>"},
    {"/ProcSet [/PDF /Text]"},
};
inline constexpr std::string_view kDictionaryEnd = ">>\n";

}  // namespace label
