// The font a run's PNG images (a preview, a PNG cover) are drawn with: the
// first of the host's font files that is there and holds a font.
#pragma once

#include <optional>
#include <string>

#include "host/file_system.h"
#include "render/raster_font.h"

namespace driver {

// Nothing when there is none. A font file that is there but cannot be read
// throws its host error; `reading`, where given, holds the path being read
// (for the front door's report of it).
std::optional<label::RasterFont> find_png_font(host::FileSystem& files, std::string* reading = nullptr);

}  // namespace driver
