// Reading a list file line by line, as list-file mode expects it: a line ends
// at CR and the LFs right after it are skipped (an LF elsewhere is part of the
// line); a 0x1A byte ends the file; a byte order mark (EF BB BF) at the
// start, as Windows editors write "UTF-8", is skipped. Only the first
// kKeptBytes of a line are kept: enough to tell an ISBN text (17 characters
// at most) from any other and to see what else a line is (a spreadsheet's
// fields), so a line of any length costs no memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_source.h"
#include "text/list_blocks.h"

namespace text {

class ListReader {
public:
    static constexpr std::size_t kKeptBytes = 256;
    static constexpr std::size_t kBlockSize = ListBlocks::kBlockSize;

    // Where lines end: at CR alone (list-file mode, as above), or as people
    // write lists today, at CR, LF or CR LF.
    enum class LineEnds { kCarriageReturn, kAny };

    explicit ListReader(ByteSource& file, LineEnds ends = LineEnds::kCarriageReturn) : blocks_(file), ends_(ends) {}

    struct Line {
        std::string text;        // the first kept bytes at most
        std::size_t length = 0;  // the whole line's length, saturating
    };

    // The next line; the empty line when nothing is left (at_end()).
    Line read_line();
    // True when nothing but (at most) a 0x1A byte is left.
    bool at_end() { return blocks_.at_end(); }

private:
    void read_pieces(Line& line);
    // Takes the bytes of one piece of a line into it.
    void take(Line& line, std::string_view piece);

    ListBlocks blocks_;
    LineEnds ends_;
};

}  // namespace text
