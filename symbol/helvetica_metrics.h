// Helvetica's metrics, as the drawings that place texts themselves (the
// compact cells, the cover artwork) need them: a base-14 font every PDF and
// PostScript reader has, so its widths are known without embedding it.
#pragma once

#include <array>
#include <string_view>

#include "text/characters.h"

namespace label {

// Helvetica's widths (Adobe's AFM, per 1000 of the em) of the printable
// ASCII characters 0x20 to 0x7E; anything else is taken as a digit's width.
inline constexpr std::array<short, 95> kHelveticaWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ to O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // P to _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // ` to o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // p to ~
};
inline constexpr double kCapHeight = 0.718;    // of the em: capitals and digits
inline constexpr double kDigitWidth = 0.556;   // of the em: every digit

// A text's width in ems.
inline double width_in_ems(std::string_view text) {
    double width = 0;
    for (std::size_t at = 0; at < text.size(); at += text::character_size(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        width += (c >= 0x20 && c <= 0x7E ? kHelveticaWidths[c - 0x20] : 556) / 1000.0;
    }
    return width;
}

}  // namespace label
