// Lines typed into input that is not a keyboard (a pipe, a file): up to LF,
// a CR before the LF dropped, kept under the rules of a TypedLine, so memory
// stays bounded however long a line is.
#pragma once

#include <cstddef>
#include <string>

#include "text/characters.h"

namespace text {

class PlainLineTaker {
public:
    // Consumes bytes up to and including the first LF; returns how many it
    // took. `ended` is set when that LF was among them.
    std::size_t feed(const char* data, std::size_t size, bool& ended);
    // The line so far (a whole line once `ended`), and a fresh start.
    std::string take();

private:
    TypedLine line_;
};

// Whole plain lines from an input read a block at a time; what follows a
// line stays for the next one. `read(buffer, size)` returns 0 at the end.
class PlainLineReader {
public:
    template <typename Read>
    std::string read_line(Read read) {
        PlainLineTaker taker;
        for (;;) {
            if (position_ == block_.size() && !ended_) {
                block_.resize(4096);
                block_.resize(read(block_.data(), block_.size()));
                position_ = 0;
                ended_ = block_.empty();
            }
            if (position_ == block_.size()) return taker.take();
            bool line_ended = false;
            position_ += taker.feed(block_.data() + position_, block_.size() - position_, line_ended);
            if (line_ended) return taker.take();
        }
    }

private:
    std::string block_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

}  // namespace text
