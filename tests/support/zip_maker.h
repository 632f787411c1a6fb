// Zip files made in memory for the workbook reader's tests: each member
// stored or deflated, its sizes as they are or as a hostile file states
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ZipMember {
    std::string name;
    std::string data;
    bool deflated = true;
    // Where set, the uncompressed size the headers state instead of the real one.
    std::int64_t stated_size = -1;
};

std::string make_zip(const std::vector<ZipMember>& members);

}  // namespace testing_support
