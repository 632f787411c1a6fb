/*
 * Gathers a whole font file in memory, 64 KiB at a time until a read returns nothing, then has
 * RasterFont parse it.
 */
#include "document/font_file.h"

namespace label {

std::optional<RasterFont> read_raster_font(host::FileSystem& files, const std::string& path) {
    const auto file = files.open_for_reading(path);
    std::string bytes, buffer(std::size_t{1} << 16, '\0');
    while (const std::size_t size = file->read(buffer.data(), buffer.size())) bytes.append(buffer, 0, size);
    return RasterFont::from_bytes(std::move(bytes));
}

}  // namespace label
