#include "document/font_file.h"

namespace label {

std::optional<RasterFont> load_raster_font(host::FileSystem& files) {
    for (const std::string& path : files.font_files()) {
        if (!files.is_file(path)) continue;
        const auto file = files.open_for_reading(path);
        std::string bytes, buffer(std::size_t{1} << 16, '\0');
        while (const std::size_t size = file->read(buffer.data(), buffer.size())) bytes.append(buffer, 0, size);
        if (auto font = RasterFont::from_bytes(std::move(bytes))) return font;
    }
    return std::nullopt;
}

}  // namespace label
