// The system's Nimbus Sans for the tests of drawings made of pixels: its
// bytes, and an in-memory file system whose font files hold it (the first
// of them not there, as a host's list may name fonts it has not).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/memory_host.h"

namespace testing_support {

inline constexpr const char* kSystemFontPath = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// Empty where the font is not installed (the tests that need it skip).
inline std::string system_font_bytes() {
    std::ifstream in(kSystemFontPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline MemoryFileSystem files_with_font() {
    MemoryFileSystem files;
    files.files["fonts/sans.otf"] = system_font_bytes();
    files.fonts = {"fonts/none.otf", "fonts/sans.otf"};
    return files;
}

// A big-endian 32-bit field of a PNG's bytes at `at`.
inline unsigned long png_field(const std::string& png, std::size_t at) {
    unsigned long value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + i]);
    return value;
}

}  // namespace testing_support
