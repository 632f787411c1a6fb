// A list saved as "Unicode" by Windows Notepad: UTF-16 with its byte order
// mark (FF FE, little-endian; FE FF, big-endian), or without one, as some
// exports write it, told by NULs in every other byte of its first
// kLookedAt bytes (in half its units at least, and none in the others). Read through this source,
// such a file gives the UTF-8 text it holds (without the mark), a piece at a
// time; any other file gives its bytes as they are. A lone surrogate
// becomes U+FFFD, as does an odd last byte.
#pragma once

#include <cstddef>
#include <memory>

#include "text/byte_source.h"

namespace text {

class Utf16Source final : public ByteSource {
public:
    static constexpr std::size_t kLookedAt = 64;
    explicit Utf16Source(ByteSource& raw) : raw_(raw) {}
    std::size_t read(char* buffer, std::size_t size) override;

private:
    enum class Form { kUnknown, kBytes, kLittleEndian, kBigEndian };
    void find_form();
    // Decodes what is in `in_` into `out_`; at the end, the rest too.
    void decode(bool at_end);

    ByteSource& raw_;
    Form form_ = Form::kUnknown;
    static constexpr std::size_t kBlock = 32 * 1024;
    std::unique_ptr<char[]> in_;
    std::size_t in_size_ = 0;
    std::unique_ptr<char[]> out_;  // room for a whole decoded block
    std::size_t out_at_ = 0, out_size_ = 0;
    bool raw_ended_ = false;
};

}  // namespace text
