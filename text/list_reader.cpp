#include "text/list_reader.h"

#include "text/byte_order_mark.h"

namespace text {
namespace {

constexpr char kEndOfFile = 0x1A;

}  // namespace

void ListReader::take(Line& line, std::string_view piece) {
    line.length = line.length + piece.size() < line.length ? line.length : line.length + piece.size();
    if (line.text.size() < kKeptBytes) line.text.append(piece.substr(0, kKeptBytes - line.text.size()));
}

bool ListReader::fill() {
    if (position_ < filled_) return true;
    if (file_ended_) return false;
    position_ = 0;
    filled_ = file_.read(block_.get(), kBlockSize);
    if (filled_ == 0) file_ended_ = true;
    if (!started_) {
        started_ = true;
        position_ = skip_byte_order_mark(file_, block_.get(), kBlockSize, filled_, file_ended_);
        if (position_ == filled_) return fill();  // nothing but the mark so far
    }
    return filled_ > 0;
}

int ListReader::peek() {
    if (!fill()) return -1;
    return static_cast<unsigned char>(block_[position_]);
}

bool ListReader::at_end() {
    const int next = peek();
    return next < 0 || next == kEndOfFile;
}

ListReader::Line ListReader::read_line() {
    Line line;
    read_pieces(line);
    return line;
}

void ListReader::read_pieces(Line& line) {
    while (fill()) {
        const char* start = block_.get() + position_;
        const std::size_t available = filled_ - position_;
        // One pass up to the first byte that ends the line: a search of the
        // rest of the block for a byte the lines may not hold (a CR in an
        // LF-only list) would cost the block's size per line.
        const char* stop = start;
        const char* const end = start + available;
        const bool lf_ends = ends_ == LineEnds::kAny;
        while (stop != end && *stop != '\r' && *stop != kEndOfFile && !(lf_ends && *stop == '\n')) ++stop;

        const auto taken = static_cast<std::size_t>(stop - start);
        take(line, {start, taken});
        position_ += taken;

        if (stop == start + available) continue;  // the line goes on in the next block
        if (*stop == kEndOfFile) {
            file_ended_ = true;  // nothing after it is read
            filled_ = position_;
            return;
        }
        ++position_;  // the CR (or LF)
        if (*stop == '\n') return;
        if (ends_ == LineEnds::kAny) {
            if (peek() == '\n') ++position_;  // CR LF is one line end
        } else {
            while (peek() == '\n') ++position_;
        }
        return;
    }
}

}  // namespace text
