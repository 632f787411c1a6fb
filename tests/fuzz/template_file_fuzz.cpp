// The template file reader over any bytes: it never fails but by refusing
// the file (TemplateFileError), and what it takes is within the format's
// bounds: sizes above 0 and lengths up to kMostTemplateLengthMm, a label's
// grids within kMostCellsPerPage cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/template_database.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The bytes in pieces of up to 7, as a file read in blocks comes.
class Pieces final : public text::ByteSource {
public:
    Pieces(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t piece = std::min({size, size_ - at_, std::size_t{7}});
        std::memcpy(buffer, data_ + at_, piece);
        at_ += piece;
        return piece;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

bool length(double value) { return value >= 0 && value <= label::kMostTemplateLengthMm; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Pieces source(data, size);
    label::TemplateFileContents contents;
    try {
        label::read_template_file(source, contents, 50);
    } catch (const label::TemplateFileError& error) {
        if (error.line < 0) fault("a refusal at no line");
        return 0;
    }
    if (contents.templates.size() + contents.papers.size() > 50) fault("past the room given");
    for (const label::DatabaseTemplate& read : contents.templates) {
        if (read.brand.empty() && read.part.empty() && read.line == 0) fault("a template from nowhere");
        long cells = 0;
        for (const label::SheetGrid& grid : read.grids) {
            cells += grid.cells();
            if (grid.columns < 1 || grid.rows < 1 || !length(grid.left) || !length(grid.top) ||
                !length(grid.column_pitch) || !length(grid.row_pitch))
                fault("a grid out of bounds");
        }
        if (cells > label::kMostCellsPerPage) fault("too many cells");
        if (!read.grids.empty() && !(read.label_width > 0 && read.label_height > 0 && length(read.label_width / 2) &&
                                     length(read.label_height / 2)))
            fault("a label out of bounds");
    }
    return 0;
}
