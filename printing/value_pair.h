// Two numbers, as the command line and the printers' settings file give a
// shift (mm) or a scale (%): read by text::decimal_pair in both places, so
// a value means the same wherever it is typed.
#pragma once

#include <optional>
#include <string_view>

#include "text/decimal_values.h"

namespace driver {

struct ValuePair {
    double first = 0, second = 0;
};

// Both numbers of a pair read one way, each from `low` to `high`; none for
// any other pair.
std::optional<ValuePair> pair_in_range(const text::DecimalPair& pair, double low, double high);
// The same of a text; an ambiguous one is none too.
std::optional<ValuePair> parse_value_pair(std::string_view text, double low, double high);

}  // namespace driver
