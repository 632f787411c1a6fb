#include "label/pdf_writer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "text/number_text.h"

namespace label {

PdfWriter::PdfWriter(std::string& out, host::OutputFile* sink) : out_(out), sink_(sink) {
    out_.resize(out_.capacity());
    first_offsets_.fill(kUnwritten);
}

void PdfWriter::grow(std::size_t size) { out_.resize(std::max(2 * out_.size(), at_ + size + 1024)); }

void PdfWriter::put_decimal(std::size_t value) {
    char* const at = room(20);
    wrote(static_cast<std::size_t>(std::to_chars(at, at + 20, value).ptr - at));
}

void PdfWriter::misnumbered() { throw std::logic_error("PDF object numbered twice, or missing"); }

std::size_t& PdfWriter::offset_of(int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < first_offsets_.size()) return first_offsets_[index];
    const std::size_t more = index - first_offsets_.size();
    if (more >= more_offsets_.size()) more_offsets_.resize(more + 1, kUnwritten);
    return more_offsets_[more];
}

void PdfWriter::note_offset(int number, std::size_t at) {
    if (number < 1) misnumbered();
    std::size_t& slot = offset_of(number);
    if (slot != kUnwritten) misnumbered();
    slot = at;
    count_ = std::max(count_, static_cast<std::size_t>(number));
}

void PdfWriter::begin_object(int number) {
    note_offset(number, offset());
    put_decimal(static_cast<std::size_t>(number));
    put(" 0 obj\n");
}

void PdfWriter::object(int number, std::string_view body) {
    begin_object(number);
    put(body);
    end_object();
}

void PdfWriter::flush() {
    if (sink_ == nullptr) return;
    sink_->write(pending());
    take();
}

void PdfWriter::begin_stream(int number, std::size_t length, std::string_view dictionary) {
    begin_object(number);
    put("<</Length");
    char* const at = room(24);
    wrote(static_cast<std::size_t>(text::put_number_text(at, static_cast<long>(length)) - at));
    put(dictionary);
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
        std::size_t offset = offset_of(static_cast<int>(i) + 1);
        if (offset == kUnwritten) misnumbered();
        char* const entry = room(20);
        std::memcpy(entry, "0000000000 00000 n \n", 20);
        for (char* digit = entry + 9; offset != 0; offset /= 10) *digit-- = static_cast<char>('0' + offset % 10);
        wrote(20);
        flush_if_full();
    }
    put("trailer\n<</Root ");
    put_decimal(static_cast<std::size_t>(root));
    put(" 0 R\n/Size ");
    put_decimal(count_ + 1);
    put("\n>>\nstartxref\n");
    put_decimal(xref_at);
    put("\n%%EOF\n");
    flush();
}

}  // namespace label
