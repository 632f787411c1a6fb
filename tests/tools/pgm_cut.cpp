// pgm_cut PAGE.pgm: cuts boxes out of one binary PGM page (as pdftoppm -gray
// writes it), one box a line on standard input, "X Y WIDTH HEIGHT FILE",
// each written to FILE as a binary PGM. A box running past the page's right
// or bottom edge is cut short there, as pdftoppm -x -y -W -H cuts its
// render, so a cut is the same pixels as rendering that box on its own.
// Exit status 0, or 1 with a line on standard error for a page or a box it
// cannot take.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pgm_page.h"

namespace {

int fail(const std::string& what) {
    std::cerr << "pgm_cut: " << what << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: pgm_cut PAGE.pgm <BOXES");
    pgm::Page page;
    if (!pgm::read_page(argv[1], page)) return fail(std::string(argv[1]) + ": not a binary 8-bit PGM");
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        long x, y, w, h;
        std::string name;
        if (!(fields >> x >> y >> w >> h >> name) || x < 0 || y < 0 || w <= 0 || h <= 0 ||
            x >= page.width || y >= page.height)
            return fail("not a box on the page: " + line);
        if (x + w > page.width) w = page.width - x;
        if (y + h > page.height) h = page.height - y;
        std::ofstream out(name, std::ios::binary);
        out << "P5\n" << w << ' ' << h << "\n255\n";
        for (long row = y; row < y + h; ++row)
            out.write(page.pixels.data() + row * page.width + x, static_cast<std::streamsize>(w));
        if (!out.flush()) return fail(name + ": cannot be written");
    }
    return 0;
}
