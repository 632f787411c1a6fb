#include "text/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_host.h"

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

}  // namespace
