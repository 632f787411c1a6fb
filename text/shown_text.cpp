#include "text/shown_text.h"

#include "text/byte_order_mark.h"
#include "text/characters.h"

namespace text {

std::string shown_text(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t size = character_size(text, at);
        const std::size_t continuations = announced_continuations(byte);
        const bool whole = continuations > 0 && size == continuations + 1;  // for a byte above 0x7F
        // U+0080 to U+00A0: C1 controls and the no-break space; a byte order mark.
        const bool invisible = (byte == 0xC2 && size == 2 && static_cast<unsigned char>(text[at + 1]) <= 0xA0) ||
                               text.substr(at, size) == kByteOrderMark;  // U+FEFF, no width
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && (!whole || invisible))) {
            shown += '?';
            at += byte >= 0x80 && whole ? size : 1;
        } else {
            shown.append(text, at, size);
            at += size;
        }
    }
    return shown;
}

}  // namespace text
