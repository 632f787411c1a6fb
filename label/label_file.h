// Writing the PDF file of one label.
#pragma once

#include <memory>
#include <string>

#include "host/file_system.h"
#include "label/bar_list.h"
#include "label/ean13_number.h"

namespace label {

// Starts the label file at `path`. An existing file of that name stays intact
// until the new label is complete.
std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path);

// The whole document, from the template and the label's number and bars.
// The ISBN text is escaped inside its PDF string; the stream length and the
// startxref value are measured from the bytes produced.
void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars);

// Writes the document into the file and puts the file in place.
void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars);

}  // namespace label
