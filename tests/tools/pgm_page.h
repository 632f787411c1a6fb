// A binary 8-bit PGM page (as pdftoppm -gray and pngtopnm write it), read
// whole, for the test tools that cut and compare renders.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace pgm {

struct Page {
    long width = 0, height = 0;
    std::vector<char> pixels;
    int at(long x, long y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]); }
};

// False for a file that is no such page.
inline bool read_page(const char* path, Page& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    if (!(in >> magic >> page.width >> page.height >> maxval) || magic != "P5" || maxval != 255 ||
        page.width <= 0 || page.height <= 0)
        return false;
    in.get();  // the one white space byte before the pixels
    page.pixels.resize(static_cast<size_t>(page.width * page.height));
    return static_cast<bool>(in.read(page.pixels.data(), static_cast<std::streamsize>(page.pixels.size())));
}

}  // namespace pgm
