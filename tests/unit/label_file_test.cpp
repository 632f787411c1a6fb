/*
 * Renders labels to PDF in memory and checks them as bytes: against a kept file, through their own
 * references, and by the lengths and offsets they state about themselves. Most tests go through
 * document_for, which makes a number from a text and renders it into an empty string. The facts
 * read back by check_label_document are then compared with figures worked out from the number. The
 * expected sizes rest on the template's fixed text, so a change to the template moves them all
 * together.
 */
#include "document/label_file.h"

#include <gtest/gtest.h>

#include <string>

#include "render/bar_list.h"
#include "tests/support/label_checks.h"
#include "tests/support/temp_dir.h"

namespace {

std::string document_for(const std::string& isbn_text) {
    const label::Ean13Number number = label::make_ean13_number(isbn_text);
    std::string out;
    label::render_label_document(out, number);
    return out;
}

// The three figures come before the whole comparison because they say where a difference lies.
// They agree with the formulas of the measuring test below: with 869 bytes of bars, the stream is
// 238 + 869 = 1107, the xref starts at 741 + 869 = 1610 and the file has 963 + 869 + 1 = 1833
// bytes.
TEST(LabelFile, SampleIsByteForByteTheKeptLabel) {
    const std::string document = document_for("84-730555-8-6");
    EXPECT_EQ(document.size(), 1833U);
    EXPECT_NE(document.find("\n<</Length 1107\n"), std::string::npos);
    EXPECT_NE(document.find("\nstartxref\n1610\n%%EOF\n"), std::string::npos);
    EXPECT_EQ(document, testing_support::read_file(LABELGEN_SOURCE_DIR "/tests/data/73055586.pdf"));
}

// Each reference of the template names the object it means, whatever
// numbers the writer gave out.
TEST(LabelFile, EveryReferenceNamesItsObject) {
    // For each entry the test reads the number up to " 0 R", looks for that object's heading and
    // compares how its body starts. The blank that ends an entry matters: "/Outlines " finds the
    // reference, not the "/Type /Outlines" that a line end follows.
    const std::string document = document_for("84-730555-8-6");
    const struct {
        const char* entry;   // the reference follows it
        const char* object;  // how the object it names starts
    } cases[] = {
        {"/Root ", "<</Outlines "},         {"/Outlines ", "<</Type /Outlines\n"}, {"/Pages ", "<</Kids ["},
        {"/Kids [", "<</Parent "},          {"/Parent ", "<</Kids ["},            {"/F1 ", "<</BaseFont /Helvetica\n"},
        {"/ProcSet ", "[/PDF /Text]\n"},    {"/Contents ", "<</Length "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::size_t at = document.find(c.entry);
        ASSERT_NE(at, std::string::npos);
        const std::size_t number_at = at + std::string_view(c.entry).size();
        const std::size_t end = document.find(" 0 R", number_at);
        ASSERT_NE(end, std::string::npos);
        std::string object = document.substr(number_at, end - number_at);
        // The line break in front keeps object 1 from being found inside "11 0 obj".
        object.insert(0, 1, '\n');
        object += " 0 obj\n";
        const std::size_t body = document.find(object);
        ASSERT_NE(body, std::string::npos);
        EXPECT_EQ(document.compare(body + object.size(), std::string_view(c.object).size(), c.object), 0);
    }
}

TEST(LabelFile, EveryLabelMeasuresItsOwnStreamAndXref) {
    bool saw_three_digit_length = false;
    // One writer for every label, as a list's: each document is the one a
    // writer of its own makes, after longer and shorter ones.
    label::LabelWriter one_after_another;
    // Digits with few dark modules make a short stream.
    for (const char* isbn : {"84-730555-8-6", "0-306-40615-X", "00-000000-0-0", "11-111111-1-1", "99-999999-9-9",
                             "30-303333-3-3", "9786110000000", "AB-CDEFG-H-IJ"}) {
        SCOPED_TRACE(isbn);
        const label::Ean13Number number = label::make_ean13_number(isbn);
        // The bars' bytes are counted apart from the document, so the lengths below are not
        // checked against themselves.
        const int bar_bytes = label::build_bar_list(number).bar_bytes;
        const std::string document = document_for(isbn);
        EXPECT_EQ(one_after_another.document(number), document);
        const testing_support::LabelFacts facts = testing_support::check_label_document(document);
        EXPECT_TRUE(facts.problems.empty()) << facts.problems;
        // The stream's length is itself written in the file. From 762 bytes of bars on it has four
        // digits instead of three, which moves the xref and the end of the file by one byte.
        const bool four_digits = 238 + bar_bytes >= 1000;
        saw_three_digit_length |= !four_digits;
        // The 238 holds because each text here is 13 bytes long and set at the default size. A
        // longer caption would add its own bytes and the font changes around it.
        EXPECT_EQ(facts.stream_length, 238 + bar_bytes);
        EXPECT_EQ(facts.startxref, (four_digits ? 741 : 740) + bar_bytes);
        EXPECT_EQ(document.size(), static_cast<std::size_t>(963 + bar_bytes + (four_digits ? 1 : 0)));
        EXPECT_EQ(facts.caption, std::string("( ISBN ") + isbn + ") Tj -4 -60 Td (9   " + number.left_group + "   " +
                                     number.right_group + ") Tj 0 0 Td ");
    }
    // Makes sure the list still has a number on the three-digit side; without one, that branch of
    // the sums would go untested.
    EXPECT_TRUE(saw_three_digit_length);
}

TEST(LabelFile, LongCaptionIsSetSmallerAndTheDigitLineAsBefore) {
    const std::string sample = document_for("9788473055581");
    const std::string document = document_for("978-84-7305-558-1");
    const testing_support::LabelFacts facts = testing_support::check_label_document(document);
    EXPECT_TRUE(facts.problems.empty()) << facts.problems;
    // The size is set for the caption and put back to 10 before the digit line, which would
    // otherwise shrink as well. A whole size is written without decimals, "8", while the
    // 14-character text at the end gives "8.9".
    EXPECT_EQ(facts.caption, "/F1 8 Tf ( ISBN 978-84-7305-558-1) Tj /F1 10 Tf -4 -60 Td (9   788473   055581) Tj 0 0 Td ");
    // Everything else is the label of the plain ISBN-13.
    const auto stream = [](const std::string& d) { return d.substr(d.find("\n1 w\n"), d.find("endstream") - d.find("\n1 w\n")); };
    // From the line width on, the stream does not depend on the caption, so it must equal that of
    // the unhyphenated number. The first 440 bytes of the file must match as well.
    EXPECT_EQ(stream(document), stream(sample));
    EXPECT_EQ(document.substr(0, 440), sample.substr(0, 440));
    EXPECT_EQ(testing_support::check_label_document(document_for("979109063607-1")).caption.rfind("/F1 8.9 Tf (", 0), 0U);
}

// Parentheses and backslashes would end or alter a PDF string, so they get a backslash; control
// bytes become three octal digits, such as \015 for the carriage return. The text has 13
// characters, so no font change comes before it. Reading the string back must give the original
// bytes.
TEST(LabelFile, CaptionIsEscapedAndStillMeasured) {
    const std::string document = document_for("(1)-\\2\r\x01-4-56");
    const testing_support::LabelFacts facts = testing_support::check_label_document(document);
    EXPECT_TRUE(facts.problems.empty()) << facts.problems;
    EXPECT_EQ(facts.caption.rfind("( ISBN \\(1\\)-\\\\2\\015\\001-4-56) Tj", 0), 0U);
    EXPECT_EQ(facts.caption_text, " ISBN (1)-\\2\r\x01-4-56");
}

// A caption is written in the font's encoding: what the font has as
// itself, anything else as "?"; the symbol and its digits are as before.
TEST(LabelFile, CaptionIsInTheFontsOwnEncoding) {
    // One character gives one code, whatever its length in UTF-8: the two bytes of ñ become the
    // single octal \226. Each text counts as 13 characters even when it has more bytes, so the
    // caption keeps its normal size and starts straight with the parenthesis.
    const struct {
        const char* isbn;
        const char* written;  // the caption's string as written
    } cases[] = {
        {"84-730555-8-\xC3\xB1", "( ISBN 84-730555-8-\\226) Tj"},           // ñ, MacRoman 0x96
        {"\xC3\x87\xC3\xA9-730555-8-6", "( ISBN \\202\\216-730555-8-6) Tj"},  // Ç é
        {"84-7305\xEF\xBC\x95\xEF\xBC\x95-8-6", "( ISBN 84-7305?" "?-8-6) Tj"},   // full-width digits
        {"84-730555-8-\xA0", "( ISBN 84-730555-8-?) Tj"},                       // a stray byte
        {"84-730555-8-\xE2\x82\xAC", "( ISBN 84-730555-8-?) Tj"},             // € has no code here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isbn);
        const std::string document = document_for(c.isbn);
        const testing_support::LabelFacts facts = testing_support::check_label_document(document);
        EXPECT_EQ(facts.problems, "");
        EXPECT_EQ(facts.caption.rfind(c.written, 0), 0U) << facts.caption;
        const label::Ean13Number number = label::make_ean13_number(c.isbn);
        // The digit groups are taken from the number itself, so a replaced character in the
        // caption must not reach the digit line.
        EXPECT_NE(facts.caption.find("(9   " + number.left_group + "   " + number.right_group + ")"), std::string::npos);
    }
}

}  // namespace
