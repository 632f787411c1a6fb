// The page's own files, built into the program from web/ (the build turns
// each into bytes: cmake/embed_assets.cmake): the only files the page
// server serves.
#pragma once

#include <span>
#include <string_view>

namespace driver {

struct PageAsset {
    std::string_view path;          // as requested: "/", "/app.js"
    std::string_view content_type;
    std::string_view bytes;
};

std::span<const PageAsset> page_assets();

// Where the page's text holds its token, replaced as it is served.
inline constexpr std::string_view kTokenMark = "@TOKEN@";

}  // namespace driver
