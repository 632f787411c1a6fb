/*
 * Splits a text at its first comma and accepts it only if both sides are numbers in range.
 */
#include "driver/value_pair.h"

#include <charconv>

namespace driver {

std::optional<ValuePair> parse_value_pair(std::string_view text, double low, double high) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    double value[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), value[i]);
        // A second comma fails here: "1,2,3" leaves "2,3", whose reading stops before its end. The
        // negated range test also refuses NaN.
        if (parts[i].empty() || error != std::errc() || end != parts[i].data() + parts[i].size() ||
            !(value[i] >= low && value[i] <= high))
            return std::nullopt;
    }
    return ValuePair{value[0], value[1]};
}

}  // namespace driver
