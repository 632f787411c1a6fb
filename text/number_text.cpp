#include "text/number_text.h"

#include <cstdio>
#include <cstring>

namespace text {

char* put_dimension(char* out, double value, int places) {
    char shown[64];
    const int size = std::snprintf(shown, sizeof shown, "%.*f", places, value);
    int end = size > 0 && size < static_cast<int>(sizeof shown) ? size : 0;
    if (std::memchr(shown, '.', static_cast<std::size_t>(end)) != nullptr) {
        while (shown[end - 1] == '0') --end;
        if (shown[end - 1] == '.') --end;
    }
    std::memcpy(out, shown, static_cast<std::size_t>(end));
    return out + end;
}

}  // namespace text
