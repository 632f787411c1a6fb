// Two numbers written "A,B", as the command line and the printers' settings
// file give a shift (mm) or a scale (%): one reading for both, so a value
// means the same wherever it is typed.
#pragma once

#include <optional>
#include <string_view>

namespace driver {

struct ValuePair {
    double first = 0, second = 0;
};

// Both numbers, each from `low` to `high`; none for any other text.
std::optional<ValuePair> parse_value_pair(std::string_view text, double low, double high);

}  // namespace driver
