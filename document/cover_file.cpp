/*
 * Writes a symbol drawing as a single file in the chosen format. SVG, EPS and PNG are made whole
 * in memory and handed over in one write, while PDF is built object by object through PdfWriter.
 * Whichever way the bytes go, the file is finished once, at the end of write_cover_file.
 */
#include "document/cover_file.h"

#include <stdexcept>

#include "document/png_file.h"
#include "render/drawing_formats.h"
#include "render/raster_drawing.h"
#include "document/pdf_objects.h"
#include "document/pdf_template.h"
#include "document/pdf_writer.h"
#include "symbol/millimetres.h"

namespace label {
namespace {

// A sheet's objects for one page of the drawing's size, with no forms.
void write_cover_pdf(host::OutputFile& file, const SymbolDrawing& drawing) {
    PdfWriter pdf(file, kPdfHeader);
    PdfRefs refs;
    // Both sets of references are allocated before any object is written, since the page tree
    // names the page ahead of the page itself.
    allocate_slots(pdf, refs, kSheetSlots);
    allocate_slots(pdf, refs, kSheetPageSlots);
    write_object(pdf, refs, PdfSlot::kCatalog, kSheetCatalogObject);
    write_page_tree(pdf, refs[PdfSlot::kPageTree], {&refs[PdfSlot::kPage], 1});
    write_object(pdf, refs, PdfSlot::kFont, kFontObject);
    std::string resources;
    append_body(resources, kSheetResourcesStart, refs);
    // The template leaves the resource dictionary open, so it is closed here.
    pdf.object(refs[PdfSlot::kResources], resources += kDictionaryEnd);
    write_page(pdf, refs, kSheetPage, drawing.width * kPointsPerMillimetre, drawing.height * kPointsPerMillimetre);
    pdf.stream(refs[PdfSlot::kContents], pdf_drawing_contents(drawing));
    pdf.finish(refs[PdfSlot::kCatalog]);
}

}  // namespace

std::string_view cover_format_name(CoverFormat format) {
    switch (format) {
    case CoverFormat::kSvg: return "svg";
    case CoverFormat::kEps: return "eps";
    case CoverFormat::kPng: return "png";
    case CoverFormat::kPdf: break;
    }
    return "pdf";
}

void write_cover_file(host::OutputFile& file, const SymbolDrawing& drawing, CoverFormat format,
                      const CoverRaster& raster) {
    switch (format) {
    case CoverFormat::kPdf: write_cover_pdf(file, drawing); break;
    case CoverFormat::kSvg: file.write(svg_document(drawing)); break;
    case CoverFormat::kEps: file.write(eps_document(drawing)); break;
    case CoverFormat::kPng:
        // Thrown before anything is written, so the file is left unfinished.
        if (raster.font == nullptr) throw std::logic_error("a PNG cover without its font");
        file.write(png_bytes(raster_drawing(drawing, *raster.font, raster.dpi), raster.dpi));
        break;
    }
    file.finish();
}

}  // namespace label
