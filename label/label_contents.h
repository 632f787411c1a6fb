// The drawing of one label as PDF content: the caption's text object (the
// ISBN line above the bars, the digit line below) and the bar lines, every
// line ending in LF, in the label's own space of 122 by 95 points. The label
// file shows it on a page of its own; a sheet places it in each cell.
#pragma once

#include <cstddef>

#include "label/bar_list.h"
#include "label/ean13_number.h"

namespace label {

// Bytes of the drawing. The ISBN text is escaped inside its PDF string; a
// caption longer than 13 characters is set smaller (label/caption_fit.h).
std::size_t label_contents_size(const Ean13Number& number, const BarList& bars);

// Room put_label_contents() needs beyond label_contents_size(): the bar
// lines are copied with their whole fixed capacity.
inline constexpr std::size_t kLabelContentsSlack = sizeof(BarLine::text);

// Writes the drawing at `out` and returns its end.
char* put_label_contents(char* out, const Ean13Number& number, const BarList& bars);

}  // namespace label
