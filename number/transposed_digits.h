// A typing slip that a check character cannot tell: two neighbouring digits
// typed the other way round. Where the text's own check character is wrong,
// its would-be check character makes a valid number of another book as
// readily as the right one; where swapping one pair of neighbouring digits
// makes the text valid, that is the likelier slip, and the shop is told so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace label {

// The texts, each `text` with one pair of neighbouring digits swapped (the
// hyphens and every other character where they stand), that are valid
// numbers of the kind `text` is read as, in the order of the pairs; none
// where `text` is valid or no swap makes it so.
std::vector<std::string> transposed_valid_texts(std::string_view text);

}  // namespace label
