// A PDF file written object by object straight into an output file. The
// writer counts every byte it hands on, so each object's offset is noted as
// it is written and the cross-reference table and trailer are built from
// those notes: no offset is ever stated by hand. Buffering is the output
// file's business (host/buffered_output_file.h).
//
// Objects are named by the handles the writer gives out (document/pdf_ref.h),
// numbered from 1 in the order they are allocated; each is written once, in
// any order (an object that lists others, such as a page tree, may come
// last), and by the end every handle given out must have been written: an
// object written twice, never written, or by a number never allocated is a
// logic_error. A writer serves one thread; writers share nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/block_list.h"
#include "document/pdf_ref.h"
#include "host/file_system.h"

namespace label {

// Lines of constant text, each ending in LF once written: a file's header.
using PdfLines = std::span<const std::string_view>;

// The start of a file that always starts the same way, made once by a
// writer (PdfWriter::prepared()) and handed on whole by each writer started
// from it: its bytes, the offset of each object it allocated, by number - 1
// (kUnwritten for one still to come), and the cross-reference entries of
// its objects up to the first still to come, which no writer started from
// it can move: formatted once, not for every file.
struct PreparedStart {
    static constexpr std::uint64_t kUnwritten = ~std::uint64_t{0};
    std::string bytes;
    std::vector<std::uint64_t> offsets;
    std::string entries;
};

class PdfWriter {
public:
    // Starts the file with the header lines ("%PDF-1.4" ...).
    PdfWriter(host::OutputFile& file, PdfLines header);
    // Starts the file with a prepared start: its bytes, and its objects as
    // this writer's own, so the handles its writer gave out hold here too.
    // The start is read again by finish(): it outlives the writer.
    PdfWriter(host::OutputFile& file, const PreparedStart& start);
    // The same for a file that holds the start's bytes already (a buffer
    // kept from the file before): they are counted, not handed on again.
    struct StartWritten {};
    PdfWriter(host::OutputFile& file, const PreparedStart& start, StartWritten);
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // The handle of the next object number, to be written before finish().
    PdfRef allocate();

    // "N 0 obj", the body (lines ending in LF), "endobj".
    void object(PdfRef ref, std::string_view body);
    // The same in pieces, for a body of any size (a page tree): between
    // begin_object() and end_object(), put() adds to the body.
    void begin_object(PdfRef ref);
    void put(std::string_view bytes) { hand_on(bytes); }
    void end_object();
    // A stream object: its dictionary states the length of `data` (plus
    // the entries of `dictionary`, a filter), then the data and the
    // writer's line end before "endstream".
    void stream(PdfRef ref, std::string_view data, std::string_view dictionary = {});
    // The cross-reference table of every object, the trailer naming `root`
    // as the catalogue, "startxref" and "%%EOF". The file is not finished:
    // that is its owner's step. An object past the table's ten-digit
    // offsets is a length_error, never written over its neighbours (a
    // sheet's bounds keep every file far below that).
    void finish(PdfRef root);

    // The file so far as a start for other writers; `bytes` are the bytes
    // this writer has handed on.
    PreparedStart prepared(std::string bytes) const;

    // Offset in the file of the next byte written.
    std::uint64_t offset() const { return written_; }

private:
    void hand_on(std::string_view bytes) {
        if (bytes.empty()) return;  // an empty view may have no data at all
        file_.write(bytes);
        written_ += bytes.size();
    }
    class Frame;
    void hand_on(const Frame& frame);
    void note_offset(PdfRef ref, std::uint64_t at);
    // Of the object numbered `index` + 1, one allocated.
    std::uint64_t& offset_of(std::size_t index) {
        return index < first_offsets_.size() ? first_offsets_[index] : more_offsets_[index - first_offsets_.size()];
    }
    std::uint64_t offset_of(std::size_t index) const { return const_cast<PdfWriter*>(this)->offset_of(index); }
    [[noreturn]] static void misnumbered();
    // The cross-reference entry of an object at `at` (20 bytes at `entry`).
    static void put_entry(char* entry, std::uint64_t at);

    host::OutputFile& file_;
    std::uint64_t written_ = 0;
    // Object offsets by number - 1: the first ones in place (a label needs no
    // allocation for them), any further ones in `more_offsets_`, in blocks of
    // a page of memory (a sheet's grow with its pages); kUnwritten where no
    // object of that number has come yet.
    static constexpr std::uint64_t kUnwritten = PreparedStart::kUnwritten;
    std::size_t allocated_ = 0;  // the highest number given out
    std::array<std::uint64_t, 16> first_offsets_;
    BlockList<std::uint64_t, 512> more_offsets_;
    // The entries of the first objects, from a prepared start (20 bytes each).
    std::string_view prepared_entries_;
};

}  // namespace label
