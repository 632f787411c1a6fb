#include "document/cover_file.h"

#include "render/drawing_formats.h"
#include "document/pdf_template.h"
#include "document/pdf_writer.h"
#include "symbol/millimetres.h"
#include "text/number_text.h"

namespace label {
namespace {

// A sheet's objects for one page of the drawing's size, with no forms.
void write_cover_pdf(host::OutputFile& file, const SymbolDrawing& drawing) {
    PdfWriter pdf(file, kPdfHeader);
    pdf.object(kSheetCatalogNumber, kSheetCatalogObject);
    pdf.object(kSheetPageTreeNumber, kCoverPagesObject);
    pdf.object(kSheetFontNumber, kFontObject);
    std::string resources;
    for (std::string_view line : kSheetResourcesStart) (resources += line) += '\n';
    pdf.object(kSheetResourcesNumber, resources += ">>\n");
    std::string page;
    for (std::string_view line : kSheetPageStart) (page += line) += '\n';
    page += "/MediaBox [0 0 ";
    text::append_dimension(page, drawing.width * kPointsPerMillimetre, 3);
    page += ' ';
    text::append_dimension(page, drawing.height * kPointsPerMillimetre, 3);
    page += "]\n";
    page += kSheetPageResources;
    page += "\n/Contents " + text::decimal_text(sheet_contents_number(0)) + " 0 R\n>>\n";
    pdf.object(sheet_page_number(0), page);
    pdf.stream(sheet_contents_number(0), pdf_drawing_contents(drawing));
    pdf.finish(kSheetCatalogNumber);
}

}  // namespace

std::string_view cover_format_name(CoverFormat format) {
    switch (format) {
    case CoverFormat::kSvg: return "svg";
    case CoverFormat::kEps: return "eps";
    case CoverFormat::kPdf: break;
    }
    return "pdf";
}

void write_cover_file(host::OutputFile& file, const SymbolDrawing& drawing, CoverFormat format) {
    switch (format) {
    case CoverFormat::kPdf: write_cover_pdf(file, drawing); break;
    case CoverFormat::kSvg: file.write(svg_document(drawing)); break;
    case CoverFormat::kEps: file.write(eps_document(drawing)); break;
    }
    file.finish();
}

}  // namespace label
