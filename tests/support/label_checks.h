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

// The EAN-13 digits a label for `isbn_text` must carry: "978", the first nine
// ISBN digits, the check digit (the standard's rule, worked out here anew).
std::string expected_ean13(const std::string& isbn_text);

}  // namespace testing_support
