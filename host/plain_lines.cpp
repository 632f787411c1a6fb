/*
 * Cuts a byte stream into lines: after feed() sets `ended`, the caller takes the line and feeds
 * the rest from the returned count. For "ab\ncd" that is 3. A line may span several calls.
 */
#include "host/plain_lines.h"

namespace host {

std::size_t PlainLineTaker::feed(const char* data, std::size_t size, bool& ended) {
    ended = false;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte == '\n') {
            ended = true;
            return i + 1;
        }
        if ((byte & 0xC0) == 0x80) {  // part of the character before it, if any
            if (!dropping_character_ && characters_ > 0) line_ += static_cast<char>(byte);
            continue;
        }
        // A character over the limit is dropped with its continuation bytes, never cut in half.
        dropping_character_ = characters_ >= kMaxCharacters;
        if (dropping_character_) continue;
        line_ += static_cast<char>(byte);
        ++characters_;
    }
    return size;
}

std::string PlainLineTaker::take() {
    std::string line;
    line.swap(line_);
    // Only a final CR goes; one inside the line stays.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    characters_ = 0;
    dropping_character_ = false;
    return line;
}

}  // namespace host
