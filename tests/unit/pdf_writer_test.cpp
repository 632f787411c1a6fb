#include "document/pdf_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "host/buffered_output_file.h"

namespace {

// The cross-reference entry of object `n` (20 bytes each, after "xref",
// the subsection line and the free entry).
std::size_t stated_offset(const std::string& file, int n) {
    const std::size_t xref = file.find("\nxref\n") + 1;
    const std::size_t first = file.find('\n', xref + 5) + 1 + 20;
    return std::stoul(file.substr(first + static_cast<std::size_t>(n - 1) * 20, 10));
}

constexpr std::array<std::string_view, 1> kHeader = {"%PDF-1.4"};
constexpr std::array<std::string_view, 3> kCatalog = {"<</Type /Catalog", "/Pages 2 0 R", ">>"};
constexpr std::array<std::string_view, 1> kNull = {"null"};

// Records each write as it comes, so the test sees what the writer hands
// on and when.
struct RecordingFile final : host::OutputFile {
    std::string bytes;
    int writes = 0;
    bool finished = false;
    void write(std::string_view piece) override {
        bytes += piece;
        ++writes;
    }
    void finish() override { finished = true; }
};

TEST(PdfWriter, OffsetsAndLengthsComeFromTheBytesHandedOn) {
    RecordingFile file;
    const std::array<label::PdfLines, 1> constant = {kNull};
    const label::PreparedObjects prepared = label::prepare_objects(4, constant);
    {
        label::PdfWriter pdf(file, kHeader);
        pdf.object(1, kCatalog);
        pdf.object(2, "<</Type /Pages /Kids [] /Count 0>>\n");
        pdf.stream(3, "BT ET\n");
        pdf.objects(prepared);
        pdf.begin_object(5);
        pdf.put("[1 ");
        pdf.put("2]\n");
        pdf.end_object();
        EXPECT_EQ(pdf.offset(), file.bytes.size());
        pdf.finish(1);
    }
    const std::string& pdf = file.bytes;
    EXPECT_FALSE(file.finished);  // finishing the file is its owner's step
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n1 0 obj\n<</Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"));
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pdf.compare(stated_offset(pdf, n), 8, std::to_string(n) + " 0 obj\n"), 0);
    }
    EXPECT_NE(pdf.find("\n3 0 obj\n<</Length 6\n>>\nstream\nBT ET\n\nendstream\nendobj\n4 0 obj\nnull\nendobj\n"
                       "5 0 obj\n[1 2]\nendobj\nxref\n0 6\n0000000000 65535 f \n0000000009 00000 n \n"),
              std::string::npos);
    EXPECT_TRUE(pdf.ends_with("trailer\n<</Root 1 0 R\n/Size 6\n>>\nstartxref\n" +
                              std::to_string(pdf.find("\nxref\n") + 1) + "\n%%EOF\n"));
}

TEST(PdfWriter, MisnumberedObjectsAreCaught) {
    RecordingFile twice;
    label::PdfWriter first(twice, kHeader);
    for (int n = 1; n <= 40; ++n) first.object(n, kNull);
    EXPECT_THROW(first.object(40, kNull), std::logic_error);
    EXPECT_THROW(first.object(0, kNull), std::logic_error);

    RecordingFile gap;
    label::PdfWriter second(gap, kHeader);
    second.object(1, kNull);
    second.object(3, kNull);
    EXPECT_THROW(second.finish(1), std::logic_error);  // no object 2

    // Any order: the page tree last, as a sheet writes it.
    RecordingFile whole;
    label::PdfWriter third(whole, kHeader);
    for (int n = 40; n >= 1; --n) third.object(n, kNull);
    third.finish(1);
    EXPECT_EQ(whole.bytes.compare(stated_offset(whole.bytes, 40), 9, "40 0 obj\n"), 0);
    EXPECT_EQ(whole.bytes.compare(stated_offset(whole.bytes, 17), 9, "17 0 obj\n"), 0);
}

TEST(PdfWriter, AStreamDictionaryOfAnySizeComesWhole) {
    // Around the room of the writer's frames, and far past it.
    for (std::size_t size : {0, 190, 200, 220, 256, 4000}) {
        SCOPED_TRACE(size);
        RecordingFile file;
        label::PdfWriter pdf(file, kHeader);
        const std::string dictionary = "/Filter" + std::string(size, ' ') + "/FlateDecode";
        pdf.stream(1, "data", dictionary);
        EXPECT_EQ(file.bytes, "%PDF-1.4\n1 0 obj\n<</Length 4" + dictionary + "\n>>\nstream\ndata\nendstream\nendobj\n");
    }
}

TEST(PdfWriter, EveryEntryOfALongTableNamesItsObject) {
    // Entries go on in runs: across their ends, and past the offsets kept
    // in place, each entry still points at its own object.
    RecordingFile file;
    label::PdfWriter pdf(file, kHeader);
    for (int n = 1; n <= 150; ++n) pdf.object(n, n % 7 == 0 ? std::string(n * 40, 'x') + "\n" : "null\n");
    pdf.finish(1);
    for (int n : {1, 16, 17, 63, 64, 65, 128, 129, 150}) {
        SCOPED_TRACE(n);
        const std::string start = std::to_string(n) + " 0 obj\n";
        EXPECT_EQ(file.bytes.compare(stated_offset(file.bytes, n), start.size(), start), 0);
    }
    EXPECT_NE(file.bytes.find("\n/Size 151\n"), std::string::npos);
}

// Discards the bytes but counts them: a file of any size in no memory.
struct CountingFile final : host::OutputFile {
    std::uint64_t size = 0;
    std::string tail;  // the last bytes written
    void write(std::string_view piece) override {
        size += piece.size();
        tail = std::string(piece.substr(piece.size() > 64 ? piece.size() - 64 : 0));
    }
    void finish() override {}
};

TEST(PdfWriter, AnOffsetPastTenDigitsIsRefusedNotWrittenOverItsNeighbours) {
    CountingFile file;
    label::PdfWriter pdf(file, kHeader);
    pdf.object(1, kNull);
    // One object filling the file up to 10 bytes short of 10^10, then one
    // object there (still ten digits) and one past.
    constexpr std::uint64_t kEnd = 9'999'999'990ULL - 7;  // before "endobj\n"
    const std::string block(1 << 26, 'x');
    pdf.begin_object(2);
    while (pdf.offset() + block.size() < kEnd) pdf.put(block);
    pdf.put(std::string(kEnd - pdf.offset(), 'y'));
    pdf.end_object();
    EXPECT_EQ(pdf.offset(), 9'999'999'990ULL);
    pdf.object(3, kNull);
    pdf.object(4, kNull);
    EXPECT_THROW(pdf.finish(1), std::length_error);
}

TEST(BufferedOutputFile, GathersSmallWritesIntoBlocks) {
    struct Blocks final : host::BufferedOutputFile {
        std::vector<std::size_t> sizes;
        bool completed = false;
        void write_through(std::string_view bytes) override { sizes.push_back(bytes.size()); }
        void complete() override { completed = true; }
    } file;
    for (int i = 0; i < 100; ++i) file.write(std::string(1000, 'a'));
    file.write(std::string(host::BufferedOutputFile::kBlockSize + 5, 'b'));  // a large write goes straight on
    file.write("end");
    EXPECT_TRUE(file.sizes.size() >= 2);
    file.finish();
    EXPECT_TRUE(file.completed);
    std::size_t total = 0;
    for (std::size_t size : file.sizes) {
        EXPECT_LE(size, host::BufferedOutputFile::kBlockSize + 5);
        total += size;
    }
    EXPECT_EQ(total, 100'000 + host::BufferedOutputFile::kBlockSize + 5 + 3);
    EXPECT_EQ(file.sizes.back(), 3U);
}

TEST(BufferedOutputFile, AWholeDocumentWithNothingGatheredGoesOnInOnePiece) {
    struct Pieces final : host::BufferedOutputFile {
        std::vector<std::string> pieces;
        void write_through(std::string_view bytes) override { pieces.emplace_back(bytes); }
        void complete() override {}
    } file;
    const std::string label(2000, 'l');
    file.write(label);
    file.write("tail");
    file.finish();
    ASSERT_EQ(file.pieces.size(), 2U);
    EXPECT_EQ(file.pieces[0], label);
    EXPECT_EQ(file.pieces[1], "tail");
}

}  // namespace
