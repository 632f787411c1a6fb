// Where a path's file name starts. The program's paths may be DOS paths, so
// both "/" and "\" separate directories.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The offset after the last separator, 0 when there is none: everything
// before it is the directory, separator included.
constexpr std::size_t file_name_start(std::string_view path) {
    for (std::size_t at = path.size(); at > 0; --at)
        if (path[at - 1] == '/' || path[at - 1] == '\\') return at;
    return 0;
}

}  // namespace text
