// The label the program writes for an ISBN text, for comparing the files of
// one mode with those of another.
#pragma once

#include <string>

#include "number/ean13_number.h"
#include "document/label_file.h"

namespace testing_support {

inline std::string expected_label(const std::string& isbn_text) {
    const label::Ean13Number number = label::make_ean13_number(isbn_text);
    std::string document;
    label::render_label_document(document, number);
    return document;
}

}  // namespace testing_support
