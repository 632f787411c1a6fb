#include "label/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "label/number_text.h"

namespace label {

PdfWriter::PdfWriter(std::string& out) : out_(out) { out_.resize(out_.capacity()); }

void PdfWriter::grow(std::size_t size) { out_.resize(std::max(2 * out_.size(), at_ + size + 1024)); }

void PdfWriter::put_decimal(std::size_t value) {
    char* const at = room(20);
    wrote(static_cast<std::size_t>(std::to_chars(at, at + 20, value).ptr - at));
}

void PdfWriter::out_of_order() { throw std::logic_error("PDF objects out of order"); }

void PdfWriter::begin_object(int number) {
    if (number != static_cast<int>(count_) + 1) out_of_order();
    note_offset(offset());
    put_decimal(static_cast<std::size_t>(number));
    put(" 0 obj\n");
}

void PdfWriter::object(int number, std::string_view body) {
    begin_object(number);
    put(body);
    put("endobj\n");
}

void PdfWriter::begin_stream(int number, std::size_t length) {
    begin_object(number);
    put("<</Length");
    char* const at = room(24);
    wrote(static_cast<std::size_t>(put_number_text(at, static_cast<long>(length)) - at));
    put("\n>>\nstream\n");
    stream_end_ = offset() + length;
}

void PdfWriter::end_stream() {
    if (offset() != stream_end_) throw std::logic_error("PDF stream length mismatch");
    put("\nendstream\nendobj\n");
}

void PdfWriter::finish(int root) {
    const std::size_t xref_at = offset();
    put("xref\n0 ");
    put_decimal(count_ + 1);
    put("\n0000000000 65535 f \n");
    // Each entry is 20 bytes: a 10-digit offset, the generation, the kind
    // and a two-byte line end " \n".
    for (std::size_t i = 0; i < count_; ++i) {
        std::size_t offset = i < first_offsets_.size() ? first_offsets_[i] : more_offsets_[i - first_offsets_.size()];
        char* const entry = room(20);
        std::memcpy(entry, "0000000000 00000 n \n", 20);
        for (char* digit = entry + 9; offset != 0; offset /= 10) *digit-- = static_cast<char>('0' + offset % 10);
        wrote(20);
    }
    put("trailer\n<</Root ");
    put_decimal(static_cast<std::size_t>(root));
    put(" 0 R\n/Size ");
    put_decimal(count_ + 1);
    put("\n>>\nstartxref\n");
    put_decimal(xref_at);
    put("\n%%EOF\n");
}

}  // namespace label
