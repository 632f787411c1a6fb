#include "label/pdf_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The cross-reference entry of object `n` (20 bytes each, after "xref",
// the subsection line and the free entry).
std::size_t stated_offset(const std::string& file, int n) {
    const std::size_t xref = file.find("\nxref\n") + 1;
    const std::size_t first = file.find('\n', xref + 5) + 1 + 20;
    return std::stoul(file.substr(first + static_cast<std::size_t>(n - 1) * 20, 10));
}

TEST(PdfWriter, OffsetsAndLengthsComeFromTheBytesWrittenAcrossTakes) {
    std::string buffer = "left over from an earlier file";
    std::string file;
    {
        label::PdfWriter pdf(buffer);
        pdf.put("%PDF-1.4\n");
        pdf.object(1, "<</Type /Catalog /Pages 2 0 R>>\n");
        file += pdf.pending();  // handed on: offsets keep counting
        pdf.take();
        pdf.object(2, "<</Type /Pages /Kids [] /Count 0>>\n");
        pdf.begin_stream(3, 6);
        pdf.put("BT ET\n");
        pdf.end_stream();
        pdf.finish(1);
        file += pdf.pending();
    }
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(file.compare(stated_offset(file, n), 8, std::to_string(n) + " 0 obj\n"), 0);
    }
    EXPECT_NE(file.find("\n3 0 obj\n<</Length 6\n>>\nstream\nBT ET\n\nendstream\nendobj\nxref\n0 4\n"), std::string::npos);
    EXPECT_TRUE(file.ends_with("trailer\n<</Root 1 0 R\n/Size 4\n>>\nstartxref\n" +
                               std::to_string(file.find("\nxref\n") + 1) + "\n%%EOF\n"));
}

TEST(PdfWriter, ManyObjectsAndMisuseAreCaught) {
    std::string file;
    {
        label::PdfWriter pdf(file);
        for (int n = 1; n <= 40; ++n) pdf.object(n, "null\n");
        EXPECT_THROW(pdf.object(40, "null\n"), std::logic_error);  // written twice
        pdf.begin_stream(41, 10);
        pdf.put("short\n");
        EXPECT_THROW(pdf.end_stream(), std::logic_error);
    }
    std::string gap;
    {
        label::PdfWriter pdf(gap);
        pdf.object(1, "null\n");
        pdf.object(3, "null\n");
        EXPECT_THROW(pdf.finish(1), std::logic_error);  // no object 2
    }
    // Any order: the page tree last, as a sheet writes it.
    std::string whole;
    {
        label::PdfWriter pdf(whole);
        for (int n = 40; n >= 1; --n) pdf.object(n, "null\n");
        pdf.finish(1);
    }
    EXPECT_EQ(whole.compare(stated_offset(whole, 40), 9, "40 0 obj\n"), 0);
    EXPECT_EQ(whole.compare(stated_offset(whole, 17), 9, "17 0 obj\n"), 0);
}

}  // namespace
