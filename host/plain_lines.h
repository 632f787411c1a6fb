// Lines typed into input that is not a keyboard (a pipe, a file): up to LF,
// a CR before the LF dropped, at most 255 characters kept. Memory stays
// bounded however long a line is.
#pragma once

#include <cstddef>
#include <string>

namespace host {

class PlainLineTaker {
public:
    static constexpr std::size_t kMaxCharacters = 255;

    // Consumes bytes up to and including the first LF; returns how many it
    // took. `ended` is set when that LF was among them.
    std::size_t feed(const char* data, std::size_t size, bool& ended);
    // The line so far (a whole line once `ended`), and a fresh start.
    std::string take();

private:
    std::string line_;
    std::size_t characters_ = 0;
    bool dropping_character_ = false;
};

}  // namespace host
