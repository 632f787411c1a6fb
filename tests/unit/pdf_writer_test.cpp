#include "document/pdf_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/pdf_objects.h"
#include "document/pdf_template.h"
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
constexpr std::string_view kNull = "null\n";

std::string reference(label::PdfRef ref) {
    std::string text;
    label::append_reference(text, ref);
    return text;
}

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
    {
        label::PdfWriter pdf(file, kHeader);
        const label::PdfRef catalog = pdf.allocate(), pages = pdf.allocate(), contents = pdf.allocate(),
                            list = pdf.allocate();
        EXPECT_EQ(reference(pages), "2 0 R");
        pdf.object(catalog, "<</Type /Catalog\n/Pages " + reference(pages) + "\n>>\n");
        pdf.object(pages, "<</Type /Pages /Kids [] /Count 0>>\n");
        pdf.stream(contents, "BT ET\n");
        pdf.begin_object(list);
        pdf.put("[1 ");
        pdf.put("2]\n");
        pdf.end_object();
        EXPECT_EQ(pdf.offset(), file.bytes.size());
        pdf.finish(catalog);
    }
    const std::string& pdf = file.bytes;
    EXPECT_FALSE(file.finished);  // finishing the file is its owner's step
    EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n1 0 obj\n<</Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n"));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pdf.compare(stated_offset(pdf, n), 8, std::to_string(n) + " 0 obj\n"), 0);
    }
    EXPECT_NE(pdf.find("\n3 0 obj\n<</Length 6\n>>\nstream\nBT ET\n\nendstream\nendobj\n"
                       "4 0 obj\n[1 2]\nendobj\nxref\n0 5\n0000000000 65535 f \n0000000009 00000 n \n"),
              std::string::npos);
    EXPECT_TRUE(pdf.ends_with("trailer\n<</Root 1 0 R\n/Size 5\n>>\nstartxref\n" +
                              std::to_string(pdf.find("\nxref\n") + 1) + "\n%%EOF\n"));
}

TEST(PdfWriter, APreparedStartWritesAsTheObjectsItWasMadeOf) {
    // A start of the header, objects and a handle still to be written,
    // taken by two writers: each file is the one a writer makes in one go.
    // Its objects' cross-reference entries were formatted with it: one
    // object's, and more than a run of the table holds.
    for (const int objects : {1, 70}) {
        SCOPED_TRACE(objects);
        const auto finish_after_start = [](label::PdfWriter& pdf, label::PdfRef catalog, label::PdfRef page) {
            pdf.object(page, "<</Type /Page>>\n");
            pdf.finish(catalog);
        };
        RecordingFile whole;
        label::PdfWriter in_one_go(whole, kHeader);
        const label::PdfRef catalog = in_one_go.allocate();
        for (int n = 1; n < objects; ++n) in_one_go.object(in_one_go.allocate(), kNull);
        const label::PdfRef page = in_one_go.allocate();
        in_one_go.object(catalog, "<</Kids [" + reference(page) + "]>>\n");
        std::string start_bytes = whole.bytes;
        const label::PreparedStart start = in_one_go.prepared(start_bytes);
        EXPECT_THROW(in_one_go.prepared("other bytes"), std::logic_error);
        finish_after_start(in_one_go, catalog, page);
        for (int use = 0; use < 2; ++use) {
            RecordingFile file;
            label::PdfWriter pdf(file, start);
            finish_after_start(pdf, catalog, page);
            EXPECT_EQ(file.bytes, whole.bytes);
        }
        RecordingFile unfinished;
        label::PdfWriter pdf(unfinished, start);
        EXPECT_THROW(pdf.finish(catalog), std::logic_error);  // the page never came
    }
}

TEST(PdfWriter, ReferencesAreTheWritersHandlesAndEachIsWrittenOnce) {
    RecordingFile twice;
    label::PdfWriter first(twice, kHeader);
    label::PdfRef last;
    for (int n = 1; n <= 40; ++n) first.object(last = first.allocate(), kNull);
    EXPECT_THROW(first.object(last, kNull), std::logic_error);
    EXPECT_THROW(first.object(label::PdfRef(), kNull), std::logic_error);  // a handle on nothing
    EXPECT_THROW(reference(label::PdfRef()), std::logic_error);

    // An object referred to and never written.
    RecordingFile gap;
    label::PdfWriter second(gap, kHeader);
    const label::PdfRef catalog = second.allocate(), pages = second.allocate();
    second.object(catalog, "<</Pages " + reference(pages) + ">>\n");
    EXPECT_THROW(second.finish(catalog), std::logic_error);
    // A handle of another writer, past what this one gave out.
    EXPECT_THROW(second.object(last, kNull), std::logic_error);
    EXPECT_THROW(second.finish(last), std::logic_error);

    // Any order: the page tree last, as a sheet writes it.
    RecordingFile whole;
    label::PdfWriter third(whole, kHeader);
    std::vector<label::PdfRef> refs;
    for (int n = 1; n <= 40; ++n) refs.push_back(third.allocate());
    for (int n = 40; n >= 1; --n) third.object(refs[static_cast<std::size_t>(n - 1)], kNull);
    third.finish(refs.front());
    EXPECT_EQ(whole.bytes.compare(stated_offset(whole.bytes, 40), 9, "40 0 obj\n"), 0);
    EXPECT_EQ(whole.bytes.compare(stated_offset(whole.bytes, 17), 9, "17 0 obj\n"), 0);
}

// A page kind's dictionary: its entries around the MediaBox of the page's
// size, each slot the handle filling it; an empty slot is refused.
TEST(PdfObjects, APageKindsDictionaryFillsItsSlotsFromHandles) {
    RecordingFile file;
    label::PdfWriter pdf(file, label::PdfLines{});
    label::PdfRefs refs;
    label::allocate_slots(pdf, refs, label::kSheetSlots);  // 1 to 4
    pdf.allocate();
    label::allocate_slots(pdf, refs, label::kSheetPageSlots);  // 6, 7
    label::write_page(pdf, refs, label::kSheetPage, 595.2756, 842);
    label::PdfRefs label_refs;
    for (label::PdfSlot slot : {label::PdfSlot::kPageTree, label::PdfSlot::kFont, label::PdfSlot::kProcSet,
                                label::PdfSlot::kContents, label::PdfSlot::kPage})
        label_refs[slot] = pdf.allocate();  // 8 to 12
    label::write_page(pdf, label_refs, label::kLabelPage, 122, 95);
    EXPECT_EQ(file.bytes,
              "6 0 obj\n<</Type /Page\n/Parent 2 0 R\n/MediaBox [0 0 595.276 842]\n/Resources 4 0 R\n"
              "/Contents 7 0 R\n>>\nendobj\n"
              "12 0 obj\n<</Parent 8 0 R\n/Resources <</Font <</F1 9 0 R\n>>\n/ProcSet 10 0 R\n>>\n"
              "/MediaBox [0 0 122 95]\n/Type /Page\n/Contents 11 0 R\n>>\nendobj\n");
    label_refs[label::PdfSlot::kContents] = {};
    label_refs[label::PdfSlot::kPage] = pdf.allocate();
    EXPECT_THROW(label::write_page(pdf, label_refs, label::kLabelPage, 122, 95), std::logic_error);
}

TEST(PdfWriter, AStreamDictionaryOfAnySizeComesWhole) {
    // Around the room of the writer's frames, and far past it.
    for (std::size_t size : {0, 190, 200, 220, 256, 4000}) {
        SCOPED_TRACE(size);
        RecordingFile file;
        label::PdfWriter pdf(file, kHeader);
        const std::string dictionary = "/Filter" + std::string(size, ' ') + "/FlateDecode";
        pdf.stream(pdf.allocate(), "data", dictionary);
        EXPECT_EQ(file.bytes, "%PDF-1.4\n1 0 obj\n<</Length 4" + dictionary + "\n>>\nstream\ndata\nendstream\nendobj\n");
    }
}

TEST(PdfWriter, EveryEntryOfALongTableNamesItsObject) {
    // Entries go on in runs: across their ends, and past the offsets kept
    // in place, each entry still points at its own object.
    RecordingFile file;
    label::PdfWriter pdf(file, kHeader);
    label::PdfRef catalog;
    for (int n = 1; n <= 150; ++n) {
        const label::PdfRef ref = pdf.allocate();
        if (n == 1) catalog = ref;
        pdf.object(ref, n % 7 == 0 ? std::string(n * 40, 'x') + "\n" : std::string(kNull));
    }
    pdf.finish(catalog);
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
    const label::PdfRef catalog = pdf.allocate();
    pdf.object(catalog, kNull);
    // One object filling the file up to 10 bytes short of 10^10, then one
    // object there (still ten digits) and one past.
    constexpr std::uint64_t kEnd = 9'999'999'990ULL - 7;  // before "endobj\n"
    const std::string block(1 << 26, 'x');
    pdf.begin_object(pdf.allocate());
    while (pdf.offset() + block.size() < kEnd) pdf.put(block);
    pdf.put(std::string(kEnd - pdf.offset(), 'y'));
    pdf.end_object();
    EXPECT_EQ(pdf.offset(), 9'999'999'990ULL);
    pdf.object(pdf.allocate(), kNull);
    pdf.object(pdf.allocate(), kNull);
    EXPECT_THROW(pdf.finish(catalog), std::length_error);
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
