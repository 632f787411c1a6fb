/*
 * Supplies the page's embedded files from a fixed table pairing each request path with its media
 * type and a view of its bytes, with no copying; the table is built once and shared.
 */
#include "page/page_assets.h"

namespace driver {
namespace {

// web/index.html, web/app.css and web/app.js as byte arrays (kIndexHtml, ...).
#include "web_assets.inc"

std::string_view bytes_of(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

std::span<const PageAsset> page_assets() {
    static const PageAsset assets[] = {
        {"/", "text/html; charset=utf-8", bytes_of(kIndexHtml, sizeof kIndexHtml)},
        {"/app.css", "text/css; charset=utf-8", bytes_of(kAppCss, sizeof kAppCss)},
        {"/app.js", "text/javascript; charset=utf-8", bytes_of(kAppJs, sizeof kAppJs)},
    };
    return assets;
}

}  // namespace driver
