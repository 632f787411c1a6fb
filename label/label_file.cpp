#include "label/label_file.h"

#include "label/label_contents.h"
#include "label/pdf_template.h"
#include "label/pdf_writer.h"

namespace label {
namespace {

// The content stream: the label's drawing and one more LF (the stream's
// data ends in an empty line).
void write_contents(PdfWriter& pdf, const Ean13Number& number, const BarList& bars) {
    const std::size_t size = label_contents_size(number, bars);
    pdf.begin_stream(kContentsNumber, size + 1);
    char* const start = pdf.room(size + kLabelContentsSlack + 1);
    char* at = put_label_contents(start, number, bars);
    *at++ = '\n';
    pdf.wrote(static_cast<std::size_t>(at - start));
    pdf.end_stream();
}

}  // namespace

std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path) {
    return files.create(path);
}

void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars) {
    PdfWriter pdf(out);
    pdf.put(JoinedLines<kPdfHeader>::view());
    pdf.objects(FixedObjects<kLabelObjects, 1>{});
    write_contents(pdf, number, bars);
    pdf.finish(kCatalogNumber);
}

void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    std::string document;
    render_label_document(document, number, bars);
    file.write(document);
    file.finish();
}

}  // namespace label
