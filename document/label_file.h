// Writing the PDF file of one label.
#pragma once

#include <memory>
#include <string>

#include "host/file_system.h"
#include "number/ean13_number.h"

namespace label {

// Starts the label file at `path`. An existing file of that name stays intact
// until the new label is complete.
std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path);

// Label documents one after another, the buffers of one kept for the next.
class LabelWriter {
public:
    // The whole document, from the template and the label's number. The
    // ISBN text is escaped inside its PDF string; the stream length and the
    // startxref value are measured from the bytes produced.
    const std::string& document(const Ean13Number& number);
    // Writes the document into the file in one piece and puts the file in
    // place.
    void write(host::OutputFile& file, const Ean13Number& number);

private:
    std::string contents_;  // the content stream's room, as large as the largest label's
    std::string document_;  // from the first label on, its first bytes are the labels' start
};

// The same, for one document.
void render_label_document(std::string& out, const Ean13Number& number);

}  // namespace label
