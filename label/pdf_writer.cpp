/*
 * Writes PDF objects straight to an output file and notes where each one starts. Every way of
 * adding an object goes through the same offset notes, which reject a number used twice. Closing
 * the file reads the notes back in number order to build the cross-reference table, and a gap in
 * the numbers throws. Runs of constant objects are framed once by a temporary writer and later
 * copied whole, their offsets shifted to the place they land.
 */
#include "label/pdf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "host/buffered_output_file.h"
#include "text/number_text.h"

namespace label {

PdfWriter::PdfWriter(host::OutputFile& file, PdfLines header) : file_(file) {
    // A marker is needed because 0 is a real offset: a writer without a header starts its first
    // object there.
    first_offsets_.fill(kUnwritten);
    for (std::string_view line : header) {
        hand_on(line);
        hand_on("\n");
    }
}

void PdfWriter::misnumbered() { throw std::logic_error("PDF object numbered twice, or missing"); }

void PdfWriter::hand_on_decimal(std::uint64_t value) {
    char digits[text::kMostDecimalDigits];
    hand_on({digits, text::put_decimal(digits, value)});
}

// Growing the vector can move its slots, so use the returned reference before asking for another
// number.
std::uint64_t& PdfWriter::offset_of(int number) {
    const auto index = static_cast<std::size_t>(number - 1);
    if (index < first_offsets_.size()) return first_offsets_[index];
    const std::size_t more = index - first_offsets_.size();
    if (more >= more_offsets_.size()) more_offsets_.resize(more + 1, kUnwritten);
    return more_offsets_[more];
}

void PdfWriter::note_offset(int number, std::uint64_t at) {
    // Checked before the lookup, where 0 would wrap round to a huge index.
    if (number < 1) misnumbered();
    std::uint64_t& slot = offset_of(number);
    if (slot != kUnwritten) misnumbered();
    slot = at;
    // Keeps the highest number, not a tally, so objects may come in any order and finish() can
    // still find gaps.
    count_ = std::max(count_, static_cast<std::size_t>(number));
}

void PdfWriter::begin_object(int number) {
    note_offset(number, written_);
    hand_on_decimal(static_cast<std::uint64_t>(number));
    hand_on(" 0 obj\n");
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
    // The notes are made while written_ is still the start of the run. After the label's 15-byte
    // header, an object 64 bytes into the run is noted at 79.
    for (std::size_t i = 0; i < run.offsets.size(); ++i)
        note_offset(run.first + static_cast<int>(i), written_ + run.offsets[i]);
    hand_on(run.bytes);
}

void PdfWriter::stream(int number, std::string_view data, std::string_view dictionary) {
    begin_object(number);
    hand_on("<</Length");
    char length[24];
    hand_on({length, text::put_number_text(length, static_cast<long>(data.size()))});
    // Follows the length directly, so the added entries must bring any separator they need.
    hand_on(dictionary);
    hand_on("\n>>\nstream\n");
    hand_on(data);
    hand_on("\nendstream\nendobj\n");
}

void PdfWriter::finish(int root) {
    // Taken before the table is written, because startxref has to point at the word "xref".
    const std::uint64_t xref_at = written_;
    hand_on("xref\n0 ");
    // One more than the highest number, for the free entry 0 that heads the table.
    hand_on_decimal(count_ + 1);
    hand_on("\n0000000000 65535 f \n");
    // Each entry is 20 bytes: a 10-digit offset, the generation, the kind
    // and a two-byte line end " \n". An offset of eleven digits has no
    // entry of this table. Entries go on in runs of up to 64.
    constexpr std::string_view kEntry = "0000000000 00000 n \n";
    char entries[64 * kEntry.size()];
    std::size_t in_run = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint64_t at = offset_of(static_cast<int>(i) + 1);
        if (at == kUnwritten) misnumbered();
        char* entry = entries + in_run * kEntry.size();
        // Lays down the whole pattern, then the offset is written over its ten leading zeros.
        kEntry.copy(entry, kEntry.size());
        if (!text::put_padded_decimal(entry, at, 10))
            throw std::length_error("PDF object past the cross-reference table's reach");
        // Seventy objects go out as a run of 64 and one of 6; the second condition sends the last,
        // partly filled run.
        if (++in_run == 64 || i + 1 == count_) {
            hand_on({entries, in_run * kEntry.size()});
            in_run = 0;
        }
    }
    hand_on("trailer\n<</Root ");
    hand_on_decimal(static_cast<std::uint64_t>(root));
    hand_on(" 0 R\n/Size ");
    hand_on_decimal(count_ + 1);
    hand_on("\n>>\nstartxref\n");
    hand_on_decimal(xref_at);
    hand_on("\n%%EOF\n");
}

PreparedObjects prepare_objects(int first, std::span<const PdfLines> bodies) {
    PreparedObjects run;
    run.first = first;
    host::StringOutputFile out(run.bytes);
    // With no header the offsets count from the run's own start. This writer is never finished, so
    // numbering may begin above 1.
    PdfWriter frame(out, {});
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        run.offsets.push_back(frame.offset());
        frame.object(first + static_cast<int>(i), bodies[i]);
    }
    return run;
}

}  // namespace label
