#include "text/list_reader.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr char kEndOfFile = 0x1A;

}  // namespace

bool ListReader::fill() {
    if (position_ < filled_) return true;
    if (file_ended_) return false;
    position_ = 0;
    filled_ = file_.read(block_.get(), kBlockSize);
    if (filled_ == 0) file_ended_ = true;
    if (!started_) {
        started_ = true;
        skip_byte_order_mark();
        if (position_ == filled_) return fill();  // nothing but the mark so far
    }
    return filled_ > 0;
}

void ListReader::skip_byte_order_mark() {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    auto starts_like_mark = [&] {
        return std::string_view(block_.get(), std::min(filled_, kMark.size())) == kMark.substr(0, std::min(filled_, kMark.size()));
    };
    // A reader may hand over fewer bytes than the mark has.
    while (filled_ > 0 && filled_ < kMark.size() && starts_like_mark()) {
        const std::size_t more = file_.read(block_.get() + filled_, kBlockSize - filled_);
        if (more == 0) {
            file_ended_ = true;
            break;
        }
        filled_ += more;
    }
    if (filled_ >= kMark.size() && starts_like_mark()) position_ = kMark.size();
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
    while (fill()) {
        const char* start = block_.get() + position_;
        const std::size_t available = filled_ - position_;
        // The line's end first, then a 0x1A within the line only: a search
        // of the whole block for each line would cost its size per line.
        const void* cr = std::memchr(start, '\r', available);
        const char* stop = cr != nullptr ? static_cast<const char*>(cr) : start + available;
        if (ends_ == LineEnds::kAny)
            if (const void* lf = std::memchr(start, '\n', static_cast<std::size_t>(stop - start)))
                stop = static_cast<const char*>(lf);
        if (const void* eof = std::memchr(start, kEndOfFile, static_cast<std::size_t>(stop - start)))
            stop = static_cast<const char*>(eof);

        const auto taken = static_cast<std::size_t>(stop - start);
        if (line.text.size() < kept_) line.text.append(start, std::min(taken, kept_ - line.text.size()));
        line.length = line.length + taken < line.length ? line.length : line.length + taken;
        position_ += taken;

        if (stop == start + available) continue;  // the line goes on in the next block
        if (*stop == kEndOfFile) {
            file_ended_ = true;  // nothing after it is read
            filled_ = position_;
            return line;
        }
        ++position_;  // the CR (or LF)
        if (*stop == '\n') return line;
        if (ends_ == LineEnds::kAny) {
            if (peek() == '\n') ++position_;  // CR LF is one line end
        } else {
            while (peek() == '\n') ++position_;
        }
        return line;
    }
    return line;
}

}  // namespace text
