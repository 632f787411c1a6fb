// The size of a caption that is longer than the template's: the ISBN line
// of a label is set in 10-point Helvetica with 0.5 points between
// characters, which fits the 122-point page for 13 characters; a longer
// text gets a font size that keeps its right end where a 13-character
// ISBN-10's ends, on the same baseline.
#pragma once

#include <string_view>

#include "number/number_kinds.h"

namespace label {

// The caption font size in tenths of a point for a number of `kind` (its
// word before the text) and `text`; 0 when the template's 10 points are
// kept: an ISBN caption of 13 characters or fewer, any other that fits as
// wide.
int caption_font_tenths(const NumberKind& kind, std::string_view text);

}  // namespace label
