// A PDF file written object by object straight into an output file. The
// writer counts every byte it hands on, so each object's offset is noted as
// it is written and the cross-reference table and trailer are built from
// those notes: no offset is ever stated by hand. Buffering is the output
// file's business (host/buffered_output_file.h).
//
// Objects are numbered from 1 and each is written once, in any order (an
// object that lists others, such as a page tree, may come last); by the end
// no number may be missing. A misnumbered file is a logic_error.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace label {

// Lines of constant text, each ending in LF once written: a header, an
// object's body.
using PdfLines = std::span<const std::string_view>;

// Constant objects framed once, the first time they are needed, and then
// written as one run of bytes: objects `first`, `first + 1`, ... in order.
struct PreparedObjects {
    int first = 1;
    std::string bytes;
    std::vector<std::uint64_t> offsets;  // of each object within `bytes`
};

class PdfWriter {
public:
    // Starts the file with the header lines ("%PDF-1.4" ...), or with none
    // where a prepared file start brings them.
    PdfWriter(host::OutputFile& file, PdfLines header);
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // "N 0 obj", the body (lines ending in LF), "endobj".
    void object(int number, std::string_view body);
    void object(int number, PdfLines body);
    // The same in pieces, for a body of any size (a page tree): between
    // begin_object() and end_object(), put() adds to the body.
    void begin_object(int number);
    void put(std::string_view bytes) { hand_on(bytes); }
    void end_object();
    // A run of prepared objects (see prepare_objects()).
    void objects(const PreparedObjects& run);
    // A stream object: its dictionary states the length of `data` (plus
    // the entries of `dictionary`, a filter), then the data and the
    // writer's line end before "endstream".
    void stream(int number, std::string_view data, std::string_view dictionary = {});
    // The cross-reference table of every object written, the trailer naming
    // object `root` as the catalogue, "startxref" and "%%EOF". The file is
    // not finished: that is its owner's step. An object past the table's
    // ten-digit offsets is a length_error, never written over its
    // neighbours (a sheet's bounds keep every file far below that).
    void finish(int root);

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
    void note_offset(int number, std::uint64_t at);
    std::uint64_t& offset_of(int number);
    [[noreturn]] static void misnumbered();

    host::OutputFile& file_;
    std::uint64_t written_ = 0;
    // Object offsets by number - 1: the first ones in place (a label needs no
    // allocation for them), any further ones in `more_offsets_`; kUnwritten
    // where no object of that number has come yet.
    static constexpr std::uint64_t kUnwritten = ~std::uint64_t{0};
    std::size_t count_ = 0;  // the highest number written
    std::array<std::uint64_t, 16> first_offsets_;
    std::vector<std::uint64_t> more_offsets_;
};

// Frames constant objects with the writer's own frame, numbered from
// `first`: done once, then written by PdfWriter::objects() at each use.
PreparedObjects prepare_objects(int first, std::span<const PdfLines> bodies);
// The same after the header lines, for a file that always starts the same
// way: written by objects() first thing, to a writer started with no header.
PreparedObjects prepare_file_start(PdfLines header, int first, std::span<const PdfLines> bodies);

}  // namespace label
