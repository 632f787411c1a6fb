/*
 * Assembles a label's PDF in one fixed order: header, the six constant objects, the content
 * stream, then the closing table and trailer. The same routine serves a string in memory and a
 * file on disk, so both get the same document. Only the disk path also finishes the output file.
 */
#include "label/label_file.h"

#include "host/buffered_output_file.h"
#include "label/label_contents.h"
#include "label/pdf_template.h"
#include "label/pdf_writer.h"

namespace label {
namespace {

// Objects 1 to 6 are the same in every label: framed once.
const PreparedObjects& label_objects() {
    // Built on the first call and shared by later labels, which copy its bytes instead of framing
    // the objects again.
    static const PreparedObjects run = prepare_objects(1, kLabelObjects);
    return run;
}

void write_label(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    PdfWriter pdf(file, kPdfHeader);
    pdf.objects(label_objects());
    // The content stream's data ends in an empty line.
    std::string contents;
    append_label_contents(contents, number, bars);
    contents += '\n';
    pdf.stream(kContentsNumber, contents);
    // Comes last, since the table needs the offset of each object.
    pdf.finish(kCatalogNumber);
}

}  // namespace

std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path) {
    return files.create(path);
}

void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars) {
    host::StringOutputFile file(out);
    write_label(file, number, bars);
}

void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    write_label(file, number, bars);
    file.finish();
}

}  // namespace label
