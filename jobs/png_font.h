// The font a run's PNG images (a preview, a PNG cover) are drawn with: the
// first of the host's font files that is there and holds a font.
#pragma once

#include <optional>

#include "cli/run.h"
#include "render/raster_font.h"

namespace driver {

// Nothing when there is none. A font file that is there but cannot be read
// ends the run with the fatal error report, naming it at the list's steps.
std::optional<label::RasterFont> find_png_font(Run run);

}  // namespace driver
