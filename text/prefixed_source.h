// A byte source whose first bytes were already read from it (to tell what
// kind of file it is): gives them again, then the rest of the source.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_source.h"

namespace text {

class PrefixedSource final : public ByteSource {
public:
    // `ended`: the source already gave its end; it is not read again.
    PrefixedSource(std::string_view head, ByteSource& rest, bool ended) : head_(head), rest_(rest), ended_(ended) {}
    std::size_t read(char* buffer, std::size_t size) override {
        if (!head_.empty()) {
            const std::size_t count = std::min(size, head_.size());
            std::copy_n(head_.data(), count, buffer);
            head_.remove_prefix(count);
            return count;
        }
        return ended_ ? 0 : rest_.read(buffer, size);
    }

private:
    std::string_view head_;
    ByteSource& rest_;
    bool ended_;
};

}  // namespace text
