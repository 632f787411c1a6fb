// Where the text readers take their bytes from: a file, a pipe, a test's
// string. The host's input files are byte sources.
#pragma once

#include <cstddef>

namespace text {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; 0 only at the end. Failures are the source's
    // own to report (a host error, a stop).
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

}  // namespace text
