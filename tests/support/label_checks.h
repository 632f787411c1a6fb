// Independent reading of a label document: what a PDF reader relies on,
// checked from the bytes alone.
#pragma once

#include <string>

namespace testing_support {

struct LabelFacts {
    std::string problems;      // empty when the document is sound
    long stream_length = -1;   // as stated in /Length
    long startxref = -1;       // as stated after "startxref"
    std::string caption;       // the caption line as written
    std::string caption_text;  // its first string, unescaped
};

LabelFacts check_label_document(const std::string& document);

}  // namespace testing_support
