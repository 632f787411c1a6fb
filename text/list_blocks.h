// A list file's bytes a block at a time, as the list readers take them: a
// UTF-8 byte order mark at the start (Windows editors' "UTF-8") skipped, a
// 0x1A byte the end of the file (nothing after it is read). The block is
// taken from the heap: a small stack is no limit. One reader, one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "text/byte_source.h"

namespace text {

class ListBlocks {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr char kEndOfFile = 0x1A;

    explicit ListBlocks(ByteSource& file) : file_(file), block_(new char[kBlockSize]) {}

    // The bytes of the block not yet taken (the next block read when none
    // are left); empty at the end. A 0x1A among them is the caller's to see.
    std::string_view available() {
        if (!fill()) return {};
        return {block_.get() + position_, filled_ - position_};
    }
    void skip(std::size_t bytes) { position_ += bytes; }
    // At a 0x1A: the file ends here.
    void end_here() {
        file_ended_ = true;
        filled_ = position_;
    }
    // The next byte, or -1 at the end.
    int peek() { return fill() ? static_cast<unsigned char>(block_[position_]) : -1; }
    // The next byte, taken; -1 at the end, at a 0x1A too.
    int take_byte() {
        const int byte = peek();
        if (byte == kEndOfFile) {
            end_here();
            return -1;
        }
        if (byte >= 0) ++position_;
        return byte;
    }
    // True when nothing but (at most) a 0x1A byte is left.
    bool at_end() {
        const int next = peek();
        return next < 0 || next == kEndOfFile;
    }

private:
    // Whether bytes are left, the next block read when none are.
    bool fill() { return position_ < filled_ || fill_next(); }
    bool fill_next();

    ByteSource& file_;
    std::unique_ptr<char[]> block_;
    std::size_t position_ = 0, filled_ = 0;
    bool file_ended_ = false, started_ = false;
};

}  // namespace text
