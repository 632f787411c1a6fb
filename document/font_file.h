// The font a drawing made of pixels uses, read through the host's file
// interface: the first of the host's font files (host::FileSystem::
// font_files) that is there and holds a font stb_truetype takes.
#pragma once

#include <optional>
#include <string>

#include "host/file_system.h"
#include "render/raster_font.h"

namespace label {

// Nothing when no font file is there (or none holds a font); a file that
// is there but cannot be read throws, as any file does.
std::optional<RasterFont> load_raster_font(host::FileSystem& files);

}  // namespace label
