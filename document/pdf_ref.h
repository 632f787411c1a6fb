// A handle on one object of a PDF file. Only a PdfWriter gives them out
// (PdfWriter::allocate()), so every reference a file holds names an object
// its writer knows of and checks is written; and the reference's text,
// "N 0 R", is made here alone.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "text/number_text.h"

namespace label {

class PdfRef {
public:
    // Names no object: refused wherever it is written.
    PdfRef() = default;

    int number() const { return number_; }
    bool operator==(const PdfRef&) const = default;

    // "N 0 R" at `out`; returns the end.
    static constexpr std::size_t kMostBytes = text::kMostDecimalDigits + 4;
    char* put(char* out) const {
        if (number_ < 1) throw std::logic_error("PDF reference to no object");
        out = text::put_decimal(out, static_cast<std::uint64_t>(number_));
        for (char c : {' ', '0', ' ', 'R'}) *out++ = c;
        return out;
    }

private:
    friend class PdfWriter;
    explicit PdfRef(int number) : number_(number) {}

    int number_ = 0;
};

inline void append_reference(std::string& out, PdfRef ref) {
    char bytes[PdfRef::kMostBytes];
    out.append(bytes, ref.put(bytes));
}

}  // namespace label
