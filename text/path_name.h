// Where a path's file name starts. The program's paths may be DOS paths, so
// both "/" and "\" separate directories.
#pragma once

#include <cstddef>
#include <string_view>

namespace text {

// The offset after the last separator, 0 when there is none: everything
// before it is the directory, separator included.
constexpr std::size_t file_name_start(std::string_view path) {
    const auto last = path.find_last_of("\\/");
    return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace text
