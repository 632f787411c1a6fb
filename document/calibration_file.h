// A calibration page for a template: one page of its paper at true size
// showing every cell's outline, a cross at each cell corner, and millimetre
// rules along the top and left edges and through the middle of the page,
// their centimetres numbered. Printed on plain paper and laid on a sheet
// of labels against the light, it shows how far the printer moves the
// print (at the top left) and how much it stretches it (at the bottom
// right): the corrections a printer's settings then apply to its sheets.
// Written through the PDF writer as a sheet's page, in the sheet's objects.
#pragma once

#include <string_view>

#include "host/file_system.h"
#include "document/sheet_template.h"
#include "render/symbol_drawing.h"

namespace label {

// Where the rules stand, mm: each edge rule's line this far from its edge,
// its ticks running towards the edge; the rules through the page cross at
// its centre. Ticks stand at every millimetre counted from the paper's top
// left corner, longer at each half and whole centimetre.
inline constexpr double kEdgeRuleInset = 8;
inline constexpr double kRuleClearCorner = 10;  // the edge rules start this far along, clear of each other

// Writes the page, `caption` (UTF-8, in the font's encoding) at its top
// left below the rule, and finishes the file. The template has been
// checked (sheet_template_problem).
void write_calibration_file(host::OutputFile& file, const SheetTemplate& sheet, std::string_view caption);

// The same page as shapes (render/symbol_drawing.h) for the raster
// renderer: its lines as bars the strokes' width, the numbers and caption
// as texts.
SymbolDrawing calibration_drawing(const SheetTemplate& sheet, std::string_view caption);

}  // namespace label
