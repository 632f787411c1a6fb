#include "jobs/png_font.h"

#include "document/font_file.h"

namespace driver {

std::optional<label::RasterFont> find_png_font(Run run) {
    for (const std::string& path : run.files.font_files()) {
        run.note_list(path);
        try {
            if (auto font = label::read_raster_font(run.files, path)) return font;
        } catch (const host::HostError& error) {
            // A font that is not there (of a list of places) is the next one's turn.
            if (error.number != host::kFileNotFound && error.number != host::kPathNotFound) throw;
        }
    }
    return std::nullopt;
}

}  // namespace driver
