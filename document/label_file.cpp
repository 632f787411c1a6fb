#include "document/label_file.h"

#include "host/buffered_output_file.h"
#include "render/label_contents.h"
#include "document/pdf_objects.h"
#include "document/pdf_template.h"
#include "document/pdf_writer.h"

namespace label {
namespace {

// The header and every object but the content stream are the same in
// every label: written once, with the handles a label then names.
struct LabelStart {
    PreparedStart start;
    PdfRef catalog, contents;
};

const LabelStart& label_start() {
    static const LabelStart prepared = [] {
        std::string bytes;
        host::StringOutputFile out(bytes);
        PdfWriter pdf(out, kPdfHeader);
        PdfRefs refs;
        for (const PdfObjectRow& row : kLabelObjects) refs[row.slot] = pdf.allocate();
        refs[PdfSlot::kContents] = pdf.allocate();
        for (const PdfObjectRow& row : kLabelObjects) {
            if (row.page != nullptr)
                write_page(pdf, refs, *row.page, kLabelWidthPoints, kLabelHeightPoints);
            else
                write_object(pdf, refs, row.slot, row.body);
        }
        return LabelStart{pdf.prepared(std::move(bytes)), refs[PdfSlot::kCatalog], refs[PdfSlot::kContents]};
    }();
    return prepared;
}

}  // namespace

const std::string& LabelWriter::document(const Ean13Number& number) {
    // The drawing is put straight into room kept from the labels before.
    const std::size_t room = label_contents_room(number) + 1;
    if (contents_.size() < room) contents_.resize(room);
    char* end = put_label_contents(contents_.data(), number);
    *end++ = '\n';  // the content stream's data ends in an empty line
    // The document's room keeps the start from the label before.
    const LabelStart& start = label_start();
    if (document_.size() < start.start.bytes.size()) document_ = start.start.bytes;
    host::StringOutputFile out(document_, start.start.bytes.size());
    PdfWriter pdf(out, start.start, PdfWriter::StartWritten{});
    pdf.stream(start.contents, {contents_.data(), static_cast<std::size_t>(end - contents_.data())});
    pdf.finish(start.catalog);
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
