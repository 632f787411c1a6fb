#include "text/list_reader.h"

namespace text {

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
        // One pass up to the first byte that ends the line: a search of the
        // rest of the block for a byte the lines may not hold (a CR in an
        // LF-only list) would cost the block's size per line.
        const bool lf_ends = ends_ == LineEnds::kAny;
        std::size_t stop = 0;
        while (stop != block.size() && block[stop] != '\r' && block[stop] != ListBlocks::kEndOfFile &&
               !(lf_ends && block[stop] == '\n'))
            ++stop;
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
