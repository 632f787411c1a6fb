// The font a drawing made of pixels uses, read through the host's file
// interface from one of the host's font files (host::FileSystem::
// font_files).
#pragma once

#include <optional>
#include <string>

#include "host/file_system.h"
#include "render/raster_font.h"

namespace label {

// The font in the file at `path`, or nothing when the file holds none
// stb_truetype takes; a file that cannot be read throws, as a list does.
std::optional<RasterFont> read_raster_font(host::FileSystem& files, const std::string& path);

}  // namespace label
