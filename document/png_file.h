// A grey image (render/raster_drawing.h) as a PNG file's bytes: 8-bit
// greyscale, written by stb_image_write, with a pHYs chunk giving its
// resolution so a layout program places it at its true size. Plain
// functions: any thread may call them.
#pragma once

#include <string>

#include "render/raster_drawing.h"

namespace label {

std::string png_bytes(const GreyImage& image, double dpi);

}  // namespace label
