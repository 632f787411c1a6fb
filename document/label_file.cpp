#include "document/label_file.h"

#include "host/buffered_output_file.h"
#include "render/label_contents.h"
#include "document/pdf_template.h"
#include "document/pdf_writer.h"

namespace label {
namespace {

// The header and objects 1 to 6 are the same in every label: framed once.
const PreparedObjects& label_start() {
    static const PreparedObjects run = prepare_file_start(kPdfHeader, 1, kLabelObjects);
    return run;
}

}  // namespace

const std::string& LabelWriter::document(const Ean13Number& number) {
    contents_.clear();
    append_label_contents(contents_, number);
    contents_ += '\n';  // the content stream's data ends in an empty line
    host::StringOutputFile out(document_);
    PdfWriter pdf(out, {});
    pdf.objects(label_start());
    pdf.stream(kContentsNumber, contents_);
    pdf.finish(kCatalogNumber);
    return document_;
}

void LabelWriter::write(host::OutputFile& file, const Ean13Number& number) {
    file.write(document(number));
    file.finish();
}

std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path) {
    return files.create(path);
}

void render_label_document(std::string& out, const Ean13Number& number) { out = LabelWriter().document(number); }

}  // namespace label
