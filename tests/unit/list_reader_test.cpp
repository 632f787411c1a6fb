#include "text/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_host.h"
#include "text/utf16_source.h"

namespace {

// Each line read in brackets ("..." where more of it was not kept), then
// "|end" at the end of the file, or "|none" for a file with no data at all.
std::string read_all(const std::string& bytes, text::ListReader::LineEnds ends) {
    testing_support::MemoryInputFile file(bytes, 7);  // small reads cross block edges
    text::ListReader reader(file, ends);
    if (reader.at_end()) return "|none";
    std::string seen;
    do {
        const text::ListReader::Line line = reader.read_line();
        seen += "[" + (line.length == line.text.size() ? line.text : line.text + "...") + "]";
    } while (!reader.at_end());
    return seen + "|end";
}

// The classic list ends its lines at CR alone; a sheet's list at CR, LF or
// CR LF, as people write lists today.
TEST(ListReader, LinesEndAtCrOrAnyLineEndAndTheFileAtItsEndOr1A) {
    const struct {
        std::string bytes;
        std::string at_cr;
        std::string at_any;
    } cases[] = {
        {"L1\r\nL2\r\n", "[L1][L2]|end", "[L1][L2]|end"},
        {"L1\r\nL2\r\n\r\n", "[L1][L2][]|end", "[L1][L2][]|end"},  // a trailing empty line is one more line
        {"L1\r\nL2", "[L1][L2]|end", "[L1][L2]|end"},
        {"L1\r\nL2\r", "[L1][L2]|end", "[L1][L2]|end"},
        {"L1\nL2\n", "[L1\nL2\n]|end", "[L1][L2]|end"},          // an LF alone: part of the line, or its end
        {"L1\r\n\n\nL2\r\n", "[L1][L2]|end", "[L1][][][L2]|end"}, // every LF after a CR is skipped, or one
        {"L1\r\r\nL2", "[L1][][L2]|end", "[L1][][L2]|end"},
        {"L1\rL2\r", "[L1][L2]|end", "[L1][L2]|end"},
        {"L1\r\n\x1a" "L2\r\n", "[L1]|end", "[L1]|end"},          // nothing after 0x1A is read
        {"L1\x1aL2", "[L1]|end", "[L1]|end"},
        {"\xEF\xBB\xBFL1\n", "[L1\n]|end", "[L1]|end"},           // a byte order mark is skipped
        {std::string("L\0" "1\r\n", 5), std::string("[L\0" "1]|end", 9), std::string("[L\0" "1]|end", 9)},
        {"", "|none", "|none"},
        {"\x1a" "L1\r\n", "|none", "|none"},
        {"\xEF\xBB\xBF", "|none", "|none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(read_all(c.bytes, text::ListReader::LineEnds::kCarriageReturn), c.at_cr);
        EXPECT_EQ(read_all(c.bytes, text::ListReader::LineEnds::kAny), c.at_any);
    }
}

// Lines of every length up to a few words, of bytes near those that end a
// line (a CR or 0x1A with a bit more or less), read from one block: each
// line ends where its own line end is, at any place in a word of eight.
TEST(ListReader, ALineEndsAtItsEndWhereverInTheBlockItFalls) {
    const std::string near = "\x8d\x9a\x0c\x1b\x0e\xff\x8a\x0b\x19\x2d";
    for (const auto ends : {text::ListReader::LineEnds::kCarriageReturn, text::ListReader::LineEnds::kAny}) {
        std::string bytes;
        std::string expected;
        for (std::size_t length = 0; length <= 20; ++length) {
            std::string line;
            for (std::size_t i = 0; i < length; ++i) line += near[(i + length) % near.size()];
            bytes += line;
            bytes += length % 3 == 0 && ends == text::ListReader::LineEnds::kAny ? "\n" : "\r\n";
            expected.append("[").append(line).append("]");
        }
        bytes += "0123456789\x1a" "after the end\r\n";
        expected += "[0123456789]|end";
        testing_support::MemoryInputFile file(bytes, bytes.size());
        text::ListReader reader(file, ends);
        std::string seen;
        do {
            seen.append("[").append(reader.read_line().text).append("]");
        } while (!reader.at_end());
        EXPECT_EQ(seen.append("|end"), expected);
    }
}

TEST(ListReader, LongLineKeepsOnlyWhatTellsItsLength) {
    const std::string long_line(3 * text::ListReader::kBlockSize + 5, '8');
    testing_support::MemoryInputFile file(long_line + "\r\n84-730555-8-6", text::ListReader::kBlockSize);
    text::ListReader reader(file);
    const text::ListReader::Line first = reader.read_line();
    EXPECT_EQ(first.length, long_line.size());
    EXPECT_EQ(first.text, std::string(text::ListReader::kKeptBytes, '8'));
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.read_line().text, "84-730555-8-6");
    EXPECT_TRUE(reader.at_end());
}

// Notepad's "Unicode" (UTF-16 with its mark, or without it) reads as the
// UTF-8 it holds; anything else passes as it is.
TEST(Utf16Source, GivesTheTextOfAUtf16ListAndOtherFilesAsTheyAre) {
    const auto read_through = [](const std::string& bytes, std::size_t most_per_read) {
        testing_support::MemoryInputFile file(bytes, most_per_read);
        text::Utf16Source source(file);
        std::string out;
        char buffer[5];
        for (std::size_t n; (n = source.read(buffer, sizeof buffer)) > 0;) out.append(buffer, n);
        return out;
    };
    const std::string le("\xFF\xFE" "8\0" "4\0" "\xF1\0" "\r\0\n\0" "\x3D\xD8\x00\xDE", 16);  // 84ñ CR LF U+1F600
    const std::string be("\xFE\xFF" "\0" "8" "\0" "4" "\0\xF1" "\0\r\0\n" "\xD8\x3D\xDE\x00", 16);
    const std::string text = "84\xC3\xB1\r\n\xF0\x9F\x98\x80";
    for (std::size_t most : {1, 2, 3, 7, 1000}) {
        SCOPED_TRACE(most);
        EXPECT_EQ(read_through(le, most), text);
        EXPECT_EQ(read_through(be, most), text);
        EXPECT_EQ(read_through("\xEF\xBB\xBF" "9788473055581\n", most), "\xEF\xBB\xBF" "9788473055581\n");
        EXPECT_EQ(read_through("\xFF", most), "\xFF");
        // Without a mark: NULs in every other byte (in half the units at
        // least), and none in the others.
        EXPECT_EQ(read_through(le.substr(2, 10), most), text.substr(0, 6));
        EXPECT_EQ(read_through(be.substr(2, 10), most), text.substr(0, 6));
        EXPECT_EQ(read_through(std::string("\xAC\x20" "5\0", 4), most), "\xE2\x82\xAC" "5");  // U+20AC, then a NUL
        EXPECT_EQ(read_through(std::string("A\0" "\0B", 4), most), std::string("A\0" "\0B", 4));
        // A mark further on is a character (U+FEFF) like any other.
        EXPECT_EQ(read_through(std::string("\xFF\xFE" "A\0" "\xFF\xFE" "B\0", 8), most), "A\xEF\xBB\xBF" "B");
        // A lone surrogate and an odd last byte: U+FFFD each.
        EXPECT_EQ(read_through(std::string("\xFF\xFE" "\x00\xDC" "A\0" "B", 7), most), "\xEF\xBF\xBD" "A\xEF\xBF\xBD");
    }
    EXPECT_EQ(read_through("", 1), "");
    // A long list, past the decoder's blocks.
    std::string long_le = "\xFF\xFE";
    for (int i = 0; i < 40000; ++i) long_le += std::string("9\0" "\n\0", 4);
    std::string long_text;
    for (int i = 0; i < 40000; ++i) long_text += "9\n";
    EXPECT_EQ(read_through(long_le, 4099), long_text);
}

}  // namespace
