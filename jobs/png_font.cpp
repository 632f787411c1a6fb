#include "jobs/png_font.h"

#include "document/font_file.h"

namespace driver {

std::optional<label::RasterFont> find_png_font(host::FileSystem& files, std::string* reading) {
    for (const std::string& path : files.font_files()) {
        if (reading != nullptr) *reading = path;
        try {
            if (auto font = label::read_raster_font(files, path)) return font;
        } catch (const host::HostError& error) {
            // A font that is not there (of a list of places) is the next one's turn.
            if (error.number != host::kFileNotFound && error.number != host::kPathNotFound) throw;
        }
    }
    return std::nullopt;
}

}  // namespace driver
