#include "host/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_host.h"

namespace {

// "L" marks each line read; "|end" the end of the file; "|62" error 62.
std::string read_all(const std::string& bytes) {
    testing_support::MemoryInputFile file(bytes, 7);  // small reads cross block edges
    host::ListReader reader(file);
    std::string seen;
    try {
        do {
            const host::ListReader::Line line = reader.read_line();
            seen += "[" + (line.length == line.text.size() ? line.text : line.text + "...") + "]";
        } while (!reader.at_end());
        seen += "|end";
    } catch (const host::HostError& error) {
        seen += "|" + std::to_string(error.number);
    }
    return seen;
}

TEST(ListReader, LinesEndAtCrAndTheFileAtItsEndOr1A) {
    const struct {
        std::string bytes;
        std::string seen;
    } cases[] = {
        {"L1\r\nL2\r\n", "[L1][L2]|end"},
        {"L1\r\nL2\r\n\r\n", "[L1][L2][]|end"},  // a trailing empty line is one more line
        {"L1\r\nL2", "[L1][L2]|end"},
        {"L1\r\nL2\r", "[L1][L2]|end"},
        {"L1\nL2\n", "[L1\nL2\n]|end"},          // an LF alone is part of the line
        {"L1\r\n\n\nL2\r\n", "[L1][L2]|end"},    // every LF after a CR is skipped
        {"L1\r\r\nL2", "[L1][][L2]|end"},
        {"L1\r\n\x1a" "L2\r\n", "[L1]|end"},     // nothing after 0x1A is read
        {"L1\x1aL2", "[L1]|end"},
        {std::string("L\0" "1\r\n", 5), std::string("[L\0" "1]|end", 9)},  // any byte is a character
        {"", "|62"},
        {"\x1a" "L1\r\n", "|62"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(read_all(c.bytes), c.seen);
    }
}

TEST(ListReader, LongLineKeepsOnlyWhatTellsItsLength) {
    const std::string long_line(3 * host::ListReader::kBlockSize + 5, '8');
    testing_support::MemoryInputFile file(long_line + "\r\n84-730555-8-6", host::ListReader::kBlockSize);
    host::ListReader reader(file);
    const host::ListReader::Line first = reader.read_line();
    EXPECT_EQ(first.length, long_line.size());
    EXPECT_EQ(first.text, std::string(host::ListReader::kKeptBytes, '8'));
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.read_line().text, "84-730555-8-6");
    EXPECT_TRUE(reader.at_end());
}

}  // namespace
