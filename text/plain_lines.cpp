/*
 * Gathers one line over as many feed() calls as its blocks need, then take() hands it over.
 */
#include "text/plain_lines.h"

namespace text {

std::size_t PlainLineTaker::feed(const char* data, std::size_t size, bool& ended) {
    ended = false;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == '\n') {
            ended = true;
            return i + 1;
        }
        line_.add(byte);
    }
    return size;
}

std::string PlainLineTaker::take() {
    std::string line = line_.take();
    // Left until here because a CR can end one block and its LF open the next.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace text
