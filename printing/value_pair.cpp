#include "printing/value_pair.h"

namespace driver {

std::optional<ValuePair> pair_in_range(const text::DecimalPair& pair, double low, double high) {
    const auto in_range = [low, high](double value) { return value >= low && value <= high; };
    if (pair.outcome != text::DecimalPair::Outcome::kRead || !in_range(pair.first) || !in_range(pair.second))
        return std::nullopt;
    return ValuePair{pair.first, pair.second};
}

std::optional<ValuePair> parse_value_pair(std::string_view text, double low, double high) {
    return pair_in_range(text::decimal_pair(text), low, high);
}

}  // namespace driver
