// A label's bar lines as prepared text: the lines of every digit at every
// position, and of the guards, joined once with their line ends from
// render/bar_list.h, so a label appends fifteen runs of bytes where it would
// format fifty-odd lines.
#pragma once

#include <cstddef>

#include "number/ean13_number.h"
#include "render/bar_list.h"
#include "symbol/ean13_symbol.h"

namespace label {

// Writes the same bytes as build_bar_list()'s lines, each with its LF, at
// `out` and returns their end. `out` has room for kMostBarLinesBytes (the
// width line and a line of every module): the bytes after the end, within
// that room, may be written over.
inline constexpr std::size_t kMostBarLinesBytes =
    4 + static_cast<std::size_t>(kSymbolModules) * (BarLine{}.text.size() + 1);
char* put_bar_lines(char* out, const Ean13Number& number);

}  // namespace label
