// The UTF-8 byte order mark (EF BB BF) that Windows editors write at the
// start of a "UTF-8" file, and how a reader of a file's blocks steps over
// it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "text/byte_source.h"

namespace text {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// For a file's first block, `filled` bytes read into `block` (of
// `capacity`): reads on while the block could still be the start of a mark
// (a source may hand over fewer bytes than it has) and returns where the
// text starts, past the mark if there is one. `ended` is set when the file
// ended meanwhile.
inline std::size_t skip_byte_order_mark(ByteSource& file, char* block, std::size_t capacity, std::size_t& filled,
                                        bool& ended) {
    const auto starts_like_mark = [&] {
        const std::size_t n = std::min(filled, kByteOrderMark.size());
        return std::string_view(block, n) == kByteOrderMark.substr(0, n);
    };
    while (filled > 0 && filled < kByteOrderMark.size() && starts_like_mark()) {
        const std::size_t more = file.read(block + filled, capacity - filled);
        if (more == 0) {
            ended = true;
            break;
        }
        filled += more;
    }
    return filled >= kByteOrderMark.size() && starts_like_mark() ? kByteOrderMark.size() : 0;
}

}  // namespace text
