// pgm_compare A.pgm B.pgm RADIUS: how far two renders of one page (binary
// 8-bit PGMs of one size) are apart, each pixel taken as ink where it is
// darker than mid-grey (two renderers shade an edge that falls inside a
// pixel each its own way). A pixel of A "differs" where B's in its place
// is not alike; it is "unmatched" where no pixel of B within RADIUS pixels
// (across and down) is alike, and the other way round: ink moved by more
// than RADIUS, ink one render has and the other has not. Prints
// "differing D unmatched U of N" (D and U counted both ways) and exits 0,
// or 1 with a line on standard error for files it cannot take.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pgm_page.h"

namespace {

bool ink(int value) { return value < 128; }

// Pixels of `a` unlike `b`'s in place, and those with no like pixel near.
void count(const pgm::Page& a, const pgm::Page& b, long radius, long& differing, long& unmatched) {
    for (long y = 0; y < a.height; ++y)
        for (long x = 0; x < a.width; ++x) {
            const bool value = ink(a.at(x, y));
            if (value == ink(b.at(x, y))) continue;
            ++differing;
            bool near = false;
            for (long dy = -radius; dy <= radius && !near; ++dy)
                for (long dx = -radius; dx <= radius && !near; ++dx) {
                    const long nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < b.width && ny < b.height && value == ink(b.at(nx, ny));
                }
            if (!near) ++unmatched;
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: pgm_compare A.pgm B.pgm RADIUS\n";
        return 1;
    }
    pgm::Page a, b;
    for (const auto& [path, page] : {std::pair{argv[1], &a}, std::pair{argv[2], &b}})
        if (!pgm::read_page(path, *page)) {
            std::cerr << "pgm_compare: " << path << ": not a binary 8-bit PGM\n";
            return 1;
        }
    if (a.width != b.width || a.height != b.height) {
        std::cerr << "pgm_compare: " << a.width << 'x' << a.height << " against " << b.width << 'x' << b.height << '\n';
        return 1;
    }
    long differing = 0, unmatched = 0;
    const long radius = std::atol(argv[3]);
    count(a, b, radius, differing, unmatched);
    count(b, a, radius, differing, unmatched);
    std::printf("differing %ld unmatched %ld of %ld\n", differing, unmatched, a.width * a.height);
    return 0;
}
