#include "text/number_text.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace text {

char* put_dimension(char* out, double value, int places) {
    // to_chars rounds the exact binary value as printf's "%.*f" does, with
    // no locale and at a fraction of its cost (a cover's thousand figures).
    char shown[64];
    const auto [last, error] = std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, places);
    int end = error == std::errc{} ? static_cast<int>(last - shown) : 0;
    if (std::memchr(shown, '.', static_cast<std::size_t>(end)) != nullptr) {
        while (shown[end - 1] == '0') --end;
        if (shown[end - 1] == '.') --end;
    }
    std::memcpy(out, shown, static_cast<std::size_t>(end));
    return out + end;
}

}  // namespace text
