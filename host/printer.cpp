#include "host/printer.h"

#include <cmath>

#include "text/number_text.h"

namespace host {

std::string print_media(const PrintJob& job) {
    if (job.paper == "A4" || job.paper == "Letter") return job.paper;
    // A hundredth of a millimetre is finer than any printer feeds.
    return "Custom." + text::dimension_text(job.width, 2) + "x" + text::dimension_text(job.height, 2) + "mm";
}

DeviceRectangle band_on_device(int image_width, int top, int rows, double image_dpi, int dpi_x, int dpi_y,
                               int offset_x, int offset_y) {
    // Each edge rounded on its own: bands that meet on the image meet on the device.
    const auto across = [&](double pixels) { return static_cast<int>(std::lround(pixels * dpi_x / image_dpi)); };
    const auto down = [&](double pixels) { return static_cast<int>(std::lround(pixels * dpi_y / image_dpi)); };
    const int upper = down(top), lower = down(top + rows);
    return {-offset_x, upper - offset_y, across(image_width), lower - upper};
}

}  // namespace host
