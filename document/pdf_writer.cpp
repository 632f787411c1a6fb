#include "document/pdf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "host/buffered_output_file.h"
#include "text/number_text.h"

namespace label {

// The writer's own lines (an object's frame, the cross-reference table and
// trailer) are put together here and handed on as one piece each: the
// output file sees a few runs of bytes a label, not dozens of scraps. More
// than its room is a logic_error, never a write past it (every frame the
// writer makes is far smaller; pieces of any size are checked with fits()).
class PdfWriter::Frame {
public:
    static constexpr std::size_t kRoom = 256;
    // Whether `size` more bytes fit.
    bool fits(std::size_t size) const { return size <= kRoom - size_; }
    Frame& operator<<(std::string_view bytes) {
        if (!fits(bytes.size())) overflow();
        size_ += bytes.copy(bytes_ + size_, bytes.size());
        return *this;
    }
    Frame& operator<<(std::uint64_t value) {
        if (!fits(text::kMostDecimalDigits)) overflow();
        size_ = static_cast<std::size_t>(text::put_decimal(bytes_ + size_, value) - bytes_);
        return *this;
    }
    std::string_view view() const { return {bytes_, size_}; }
    void clear() { size_ = 0; }

private:
    [[noreturn]] static void overflow() { throw std::logic_error("PDF frame past its room"); }

    char bytes_[kRoom];
    std::size_t size_ = 0;
};

void PdfWriter::hand_on(const Frame& frame) { hand_on(frame.view()); }

PdfWriter::PdfWriter(host::OutputFile& file, PdfLines header) : file_(file) {
    first_offsets_.fill(kUnwritten);
    for (std::string_view line : header) {
        hand_on(line);
        hand_on("\n");
    }
}

void PdfWriter::misnumbered() { throw std::logic_error("PDF object numbered twice, or missing"); }

std::uint64_t& PdfWriter::offset_of(int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < first_offsets_.size()) return first_offsets_[index];
    const std::size_t more = index - first_offsets_.size();
    if (more >= more_offsets_.size()) more_offsets_.resize(more + 1, kUnwritten);
    return more_offsets_[more];
}

void PdfWriter::note_offset(int number, std::uint64_t at) {
    if (number < 1) misnumbered();
    const auto index = static_cast<std::size_t>(number - 1);
    std::uint64_t& slot = index < first_offsets_.size() ? first_offsets_[index] : offset_of(number);
    if (slot != kUnwritten) misnumbered();
    slot = at;
    count_ = std::max(count_, static_cast<std::size_t>(number));
}

void PdfWriter::begin_object(int number) {
    note_offset(number, written_);
    Frame frame;
    frame << static_cast<std::uint64_t>(number) << " 0 obj\n";
    hand_on(frame);
}

void PdfWriter::end_object() { hand_on("endobj\n"); }

void PdfWriter::object(int number, std::string_view body) {
    begin_object(number);
    hand_on(body);
    end_object();
}

void PdfWriter::object(int number, PdfLines body) {
    begin_object(number);
    for (std::string_view line : body) {
        hand_on(line);
        hand_on("\n");
    }
    end_object();
}

void PdfWriter::objects(const PreparedObjects& run) {
    for (std::size_t i = 0; i < run.offsets.size(); ++i)
        note_offset(run.first + static_cast<int>(i), written_ + run.offsets[i]);
    hand_on(run.bytes);
}

void PdfWriter::stream(int number, std::string_view data, std::string_view dictionary) {
    note_offset(number, written_);
    Frame head;
    head << static_cast<std::uint64_t>(number) << " 0 obj\n<</Length";
    char length[24];
    head << std::string_view(length, text::put_number_text(length, static_cast<long>(data.size())));
    constexpr std::string_view kStreamStart = "\n>>\nstream\n";
    if (head.fits(dictionary.size() + kStreamStart.size())) {
        head << dictionary;
    } else {
        hand_on(head);
        hand_on(dictionary);
        head.clear();
    }
    head << kStreamStart;
    hand_on(head);
    hand_on(data);
    hand_on("\nendstream\nendobj\n");
}

void PdfWriter::finish(int root) {
    const std::uint64_t xref_at = written_;
    // Each entry is 20 bytes: a 10-digit offset, the generation, the kind
    // and a two-byte line end " \n". An offset of eleven digits has no
    // entry of this table. Entries go on in runs of up to 64, the table's
    // head before the first and the trailer after the last.
    constexpr std::string_view kEntry = "0000000000 00000 n \n";
    constexpr std::size_t kRun = 64;
    constexpr std::uint64_t kPastTheTable = 10'000'000'000ULL;  // eleven digits
    Frame head;
    head << "xref\n0 " << count_ + 1 << "\n0000000000 65535 f \n";
    Frame tail;
    tail << "trailer\n<</Root " << static_cast<std::uint64_t>(root) << " 0 R\n/Size " << count_ + 1
         << "\n>>\nstartxref\n" << xref_at << "\n%%EOF\n";
    char run[Frame::kRoom + kRun * kEntry.size() + Frame::kRoom];
    std::size_t used = head.view().copy(run, head.view().size());
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint64_t at = i < first_offsets_.size() ? first_offsets_[i] : more_offsets_[i - first_offsets_.size()];
        if (at == kUnwritten) misnumbered();
        if (at >= kPastTheTable) throw std::length_error("PDF object past the cross-reference table's reach");
        char* entry = run + used;
        kEntry.copy(entry, kEntry.size());
        text::put_digits_before(entry + 10, at);  // over the entry's zeros
        used += kEntry.size();
        if (used >= kRun * kEntry.size() && i + 1 < count_) {
            hand_on({run, used});
            used = 0;
        }
    }
    used += tail.view().copy(run + used, tail.view().size());
    hand_on({run, used});
}

PreparedObjects prepare_file_start(PdfLines header, int first, std::span<const PdfLines> bodies) {
    PreparedObjects run;
    run.first = first;
    host::StringOutputFile out(run.bytes);
    PdfWriter frame(out, header);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        run.offsets.push_back(frame.offset());
        frame.object(first + static_cast<int>(i), bodies[i]);
    }
    return run;
}

PreparedObjects prepare_objects(int first, std::span<const PdfLines> bodies) {
    return prepare_file_start({}, first, bodies);
}

}  // namespace label
