/*
 * Text is read first and then passes the same check as an already read pair, so both entry points
 * accept alike.
 */
#include "printing/value_pair.h"

namespace driver {

std::optional<ValuePair> pair_within(const text::DecimalPair& pair, ValueCheck in_bounds) {
    // The outcome is tested first, so in_bounds never sees numbers from a failed read.
    if (pair.outcome != text::DecimalPair::Outcome::kRead || !in_bounds(pair.first) || !in_bounds(pair.second))
        return std::nullopt;
    return ValuePair{pair.first, pair.second};
}

std::optional<ValuePair> parse_value_pair(std::string_view text, ValueCheck in_bounds) {
    return pair_within(text::decimal_pair(text), in_bounds);
}

}  // namespace driver
