// A PDF file written object by object into a byte buffer. Each object's
// offset is noted as it is written, and the cross-reference table and
// trailer are built from those notes, so no offset is ever stated by hand.
//
// Objects are numbered from 1 and each is written once, in any order (an
// object that lists others, such as a page tree, may come last); by the end
// no number may be missing. The bytes may be handed on (to a file) between
// objects with take(); offsets still count from the start of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/file_system.h"

namespace label {

// Lines of constant text joined with their LFs once, at compile time.
template <const auto& Lines>
struct JoinedLines {
    static constexpr std::size_t kSize = [] {
        std::size_t n = 0;
        for (std::string_view line : Lines) n += line.size() + 1;
        return n;
    }();
    static constexpr std::array<char, kSize> kBytes = [] {
        std::array<char, kSize> bytes{};
        std::size_t at = 0;
        for (std::string_view line : Lines) {
            for (char c : line) bytes[at++] = c;
            bytes[at++] = '\n';
        }
        return bytes;
    }();
    static constexpr std::string_view view() { return {kBytes.data(), kSize}; }
};

// Objects of constant text, numbered from `First` in order, each framed by
// "N 0 obj" and "endobj" and joined once at compile time, with the offset of
// each within the run. `Objects` is an array of spans of lines.
template <const auto& Objects, int First>
struct FixedObjects {
    static constexpr std::size_t kCount = Objects.size();
    static constexpr std::size_t frame_size(int number) {
        std::size_t digits = 1;
        for (int n = number; n >= 10; n /= 10) ++digits;
        return digits + sizeof(" 0 obj\n") - 1 + sizeof("endobj\n") - 1;
    }
    static constexpr std::size_t kSize = [] {
        std::size_t n = 0;
        for (std::size_t i = 0; i < kCount; ++i) {
            n += frame_size(First + static_cast<int>(i));
            for (std::string_view line : Objects[i]) n += line.size() + 1;
        }
        return n;
    }();
    struct Run {
        std::array<char, kSize> bytes{};
        std::array<std::size_t, kCount> offsets{};
    };
    static constexpr Run kRun = [] {
        Run run;
        std::size_t at = 0;
        auto put = [&](std::string_view text) {
            for (char c : text) run.bytes[at++] = c;
        };
        for (std::size_t i = 0; i < kCount; ++i) {
            run.offsets[i] = at;
            const int number = First + static_cast<int>(i);
            char digits[12]{};
            int size = 0;
            for (int n = number; n > 0 || size == 0; n /= 10) digits[size++] = static_cast<char>('0' + n % 10);
            while (size > 0) run.bytes[at++] = digits[--size];
            put(" 0 obj\n");
            for (std::string_view line : Objects[i]) {
                put(line);
                put("\n");
            }
            put("endobj\n");
        }
        return run;
    }();
};

class PdfWriter {
public:
    // Writes into `out` (emptied first; its room is reused). With a `sink`,
    // bytes that pile up past 64 KiB go to it at the next safe point, so a
    // long file needs no more memory than a short one.
    explicit PdfWriter(std::string& out, host::OutputFile* sink = nullptr);
    ~PdfWriter() { out_.resize(at_); }
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Bytes as given: the header lines, or a stream's data.
    void put(std::string_view bytes) {
        if (bytes.empty()) return;  // an empty view may have no data at all
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    // Room for `size` bytes at the end, to be written there and then
    // counted with wrote(); fixed-size copies into it are cheaper than
    // copies sized for each piece.
    char* room(std::size_t size) {
        if (at_ + size > out_.size()) grow(size);
        return out_.data() + at_;
    }
    void wrote(std::size_t size) { at_ += size; }

    // "N 0 obj", the body (lines ending in LF), "endobj".
    void object(int number, std::string_view body);
    // The same in pieces: begin_object(), the body through put(), end_object().
    void begin_object(int number);
    void end_object() { put("endobj\n"); }
    // A run of constant objects, the next numbers in order.
    template <const auto& Objects, int First>
    void objects(const FixedObjects<Objects, First>& run) {
        for (std::size_t i = 0; i < run.kCount; ++i)
            note_offset(First + static_cast<int>(i), offset() + run.kRun.offsets[i]);
        put({run.kRun.bytes.data(), run.kSize});
    }
    // A stream object whose dictionary states the exact size of its data:
    // begin_stream() with that size, the data through put() or room(),
    // end_stream(), which checks the size against the bytes written. The
    // line end before "endstream" is the writer's and is not counted.
    // `dictionary` adds entries to the stream's dictionary (a filter).
    void begin_stream(int number, std::size_t length, std::string_view dictionary = {});
    void end_stream();
    // The cross-reference table of every object written, the trailer naming
    // object `root` as the catalogue, "startxref" and "%%EOF".
    void finish(int root);

    // The bytes written since the last take(), handed on; offsets go on
    // counting from the start of the file.
    std::string_view pending() const { return {out_.data(), at_}; }
    void take() {
        taken_ += at_;
        at_ = 0;
    }
    // Hands what is pending to the sink, now, or once it passes 64 KiB.
    void flush();
    void flush_if_full() {
        if (sink_ != nullptr && at_ >= kFlushBytes) flush();
    }
    // Offset in the whole file of the next byte written.
    std::size_t offset() const { return taken_ + at_; }

private:
    void grow(std::size_t size);
    void put_decimal(std::size_t value);
    static constexpr std::size_t kFlushBytes = 64 * 1024;
    [[noreturn]] static void misnumbered();

    std::string& out_;
    host::OutputFile* sink_;
    std::size_t at_ = 0;     // bytes of out_ in use
    std::size_t taken_ = 0;  // bytes handed on before out_
    std::size_t stream_end_ = 0;
    // Object offsets by number - 1: the first ones in place (a label needs no
    // allocation for them), any further ones in `more_offsets_`; kUnwritten
    // where no object of that number has come yet.
    static constexpr std::size_t kUnwritten = ~std::size_t{0};
    std::size_t& offset_of(int number);
    void note_offset(int number, std::size_t at);
    std::size_t count_ = 0;  // the highest number written
    std::array<std::size_t, 16> first_offsets_;
    std::vector<std::size_t> more_offsets_;
};

}  // namespace label
