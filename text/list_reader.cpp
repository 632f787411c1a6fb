#include "text/list_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace text {
namespace {

// Where the first byte that ends a line is (a CR, a 0x1A, an LF where
// `lf_ends`), or the block's size: eight bytes looked at together, as far
// as the line goes and no further (an LF-only list would otherwise make
// every line search the rest of its block for a CR). A byte equal to `c`
// is a zero of word ^ c, and the lowest zero byte's top bit is the lowest
// one set (a borrow can only mark bytes above a real zero).
std::size_t line_stop(std::string_view block, bool lf_ends) {
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kTops = 0x8080808080808080ULL;
        const auto zeros = [](std::uint64_t word, unsigned char c) {
            const std::uint64_t x = word ^ (kOnes * c);
            return (x - kOnes) & ~x & kTops;
        };
        for (; at + 8 <= block.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, block.data() + at, 8);
            const std::uint64_t stops = zeros(word, '\r') | zeros(word, ListBlocks::kEndOfFile) |
                                        (lf_ends ? zeros(word, '\n') : 0);
            if (stops != 0) return at + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        }
    }
    while (at != block.size() && block[at] != '\r' && block[at] != ListBlocks::kEndOfFile &&
           !(lf_ends && block[at] == '\n'))
        ++at;
    return at;
}

}  // namespace

void ListReader::take(Line& line, std::string_view piece) {
    line.length = line.length + piece.size() < line.length ? line.length : line.length + piece.size();
    if (line.text.size() < kKeptBytes) line.text.append(piece.substr(0, kKeptBytes - line.text.size()));
}

ListReader::Line ListReader::read_line() {
    Line line;
    read_pieces(line);
    return line;
}

void ListReader::read_pieces(Line& line) {
    for (std::string_view block; !(block = blocks_.available()).empty();) {
        const std::size_t stop = line_stop(block, ends_ == LineEnds::kAny);
        take(line, block.substr(0, stop));
        blocks_.skip(stop);

        if (stop == block.size()) continue;  // the line goes on in the next block
        if (block[stop] == ListBlocks::kEndOfFile) {
            blocks_.end_here();
            return;
        }
        blocks_.skip(1);  // the CR (or LF)
        if (block[stop] == '\n') return;
        if (ends_ == LineEnds::kAny) {
            if (blocks_.peek() == '\n') blocks_.skip(1);  // CR LF is one line end
        } else {
            while (blocks_.peek() == '\n') blocks_.skip(1);
        }
        return;
    }
}

}  // namespace text
