// Two numbers, as the command line and the printers' settings file give a
// shift (mm) or a scale (%): read by text::decimal_pair in both places, so
// a value means the same wherever it is typed, and checked by the one
// bound of each (printing/correction_bounds.h).
#pragma once

#include <optional>
#include <string_view>

#include "text/decimal_values.h"

namespace driver {

struct ValuePair {
    double first = 0, second = 0;
};

// Both numbers of a pair read one way, each one that `in_bounds` takes;
// none for any other pair.
using ValueCheck = bool (*)(double);
std::optional<ValuePair> pair_within(const text::DecimalPair& pair, ValueCheck in_bounds);
// The same of a text; an ambiguous one is none too.
std::optional<ValuePair> parse_value_pair(std::string_view text, ValueCheck in_bounds);

}  // namespace driver
