#include "document/pdf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "host/buffered_output_file.h"
#include "text/number_text.h"
#include "text/put_bytes.h"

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
    Frame& operator<<(PdfRef ref) {
        if (!fits(PdfRef::kMostBytes)) overflow();
        size_ = static_cast<std::size_t>(ref.put(bytes_ + size_) - bytes_);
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
    for (std::string_view line : header) {
        hand_on(line);
        hand_on("\n");
    }
}

PdfWriter::PdfWriter(host::OutputFile& file, const PreparedStart& start, StartWritten)
    : file_(file), written_(start.bytes.size()), prepared_entries_(start.entries) {
    const std::size_t in_place = std::min(start.offsets.size(), first_offsets_.size());
    std::copy_n(start.offsets.begin(), in_place, first_offsets_.begin());
    for (std::size_t i = in_place; i < start.offsets.size(); ++i) more_offsets_.push_back(start.offsets[i]);
    allocated_ = start.offsets.size();
}

PdfWriter::PdfWriter(host::OutputFile& file, const PreparedStart& start) : PdfWriter(file, start, StartWritten{}) {
    file_.write(start.bytes);
}

void PdfWriter::misnumbered() { throw std::logic_error("PDF object written twice, never written, or never allocated"); }

PdfRef PdfWriter::allocate() {
    if (allocated_ >= first_offsets_.size()) more_offsets_.push_back(kUnwritten);
    else first_offsets_[allocated_] = kUnwritten;
    return PdfRef(static_cast<int>(++allocated_));
}

void PdfWriter::note_offset(PdfRef ref, std::uint64_t at) {
    if (ref.number_ < 1 || static_cast<std::size_t>(ref.number_) > allocated_) misnumbered();
    std::uint64_t& slot = offset_of(static_cast<std::size_t>(ref.number_ - 1));
    if (slot != kUnwritten) misnumbered();
    slot = at;
}

void PdfWriter::begin_object(PdfRef ref) {
    note_offset(ref, written_);
    Frame frame;
    frame << static_cast<std::uint64_t>(ref.number()) << " 0 obj\n";
    hand_on(frame);
}

void PdfWriter::end_object() { hand_on("endobj\n"); }

void PdfWriter::object(PdfRef ref, std::string_view body) {
    begin_object(ref);
    hand_on(body);
    end_object();
}

void PdfWriter::stream(PdfRef ref, std::string_view data, std::string_view dictionary) {
    note_offset(ref, written_);
    Frame head;
    head << static_cast<std::uint64_t>(ref.number()) << " 0 obj\n<</Length";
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

namespace {

// Each cross-reference entry is 20 bytes: a 10-digit offset, the
// generation, the kind and a two-byte line end " \n". An offset of eleven
// digits has no entry of this table.
constexpr std::string_view kEntry = "0000000000 00000 n \n";
constexpr std::uint64_t kPastTheTable = 10'000'000'000ULL;  // eleven digits

}  // namespace

void PdfWriter::put_entry(char* entry, std::uint64_t at) {
    if (at == kUnwritten) misnumbered();
    if (at >= kPastTheTable) throw std::length_error("PDF object past the cross-reference table's reach");
    kEntry.copy(entry, kEntry.size());
    text::put_digits_before(entry + 10, at);  // over the entry's zeros
}

void PdfWriter::finish(PdfRef root) {
    if (root.number_ < 1 || static_cast<std::size_t>(root.number_) > allocated_) misnumbered();
    const std::uint64_t xref_at = written_;
    // Entries go on in runs of up to 64, the table's head before the first
    // and the trailer after the last; a prepared start's come as they were
    // formatted.
    constexpr std::size_t kRun = 64;
    // The head and the trailer are written straight into the run: each is
    // far smaller than its frame's room.
    char run[Frame::kRoom + kRun * kEntry.size() + Frame::kRoom];
    char* at = text::put_bytes(run, "xref\n0 ");
    at = text::put_decimal(at, allocated_ + 1);
    at = text::put_bytes(at, "\n0000000000 65535 f \n");
    std::size_t used = static_cast<std::size_t>(at - run);
    if (prepared_entries_.size() <= kRun * kEntry.size()) {
        used += prepared_entries_.copy(run + used, prepared_entries_.size());
    } else {
        hand_on({run, used});
        hand_on(prepared_entries_);
        used = 0;
    }
    for (std::size_t i = prepared_entries_.size() / kEntry.size(); i < allocated_; ++i) {
        put_entry(run + used, offset_of(i));
        used += kEntry.size();
        if (used >= kRun * kEntry.size() && i + 1 < allocated_) {
            hand_on({run, used});
            used = 0;
        }
    }
    at = text::put_bytes(run + used, "trailer\n<</Root ");
    at = root.put(at);
    at = text::put_bytes(at, "\n/Size ");
    at = text::put_decimal(at, allocated_ + 1);
    at = text::put_bytes(at, "\n>>\nstartxref\n");
    at = text::put_decimal(at, xref_at);
    at = text::put_bytes(at, "\n%%EOF\n");
    hand_on({run, static_cast<std::size_t>(at - run)});
}

PreparedStart PdfWriter::prepared(std::string bytes) const {
    if (bytes.size() != written_) throw std::logic_error("a prepared start of other bytes than its writer's");
    PreparedStart start{std::move(bytes), {}, {}};
    for (std::size_t i = 0; i < allocated_; ++i) start.offsets.push_back(offset_of(i));
    for (std::size_t i = 0; i < allocated_ && offset_of(i) != kUnwritten; ++i) {
        char entry[kEntry.size()];
        put_entry(entry, offset_of(i));
        start.entries.append(entry, kEntry.size());
    }
    return start;
}

}  // namespace label
