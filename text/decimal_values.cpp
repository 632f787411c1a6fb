/*
 * Parses one number with a decimal comma or point, and splits a value into two such numbers. The
 * pair reader cuts the text and passes both halves to the single-number reader, so both follow one
 * grammar. A value with a semicolon is cut at the first one and its commas are never tried as
 * separators; any other is tried at each comma, and the number of workable readings decides the
 * outcome.
 */
#include "text/decimal_values.h"

#include <charconv>
#include <vector>

namespace text {

std::optional<double> decimal_value(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string number(text);
    std::size_t at = number.front() == '-' ? 1 : 0;
    const auto digits = [&number, &at] {
        const std::size_t start = at;
        while (at < number.size() && number[at] >= '0' && number[at] <= '9') ++at;
        return at > start;
    };
    if (!digits()) return std::nullopt;
    if (at < number.size() && (number[at] == ',' || number[at] == '.')) {
        // Changed in the copy because from_chars takes only a point as decimal mark. Digits are
        // required on both sides, so "1," and ",5" are refused.
        number[at++] = '.';
        if (!digits()) return std::nullopt;
    }
    if (at != number.size()) return std::nullopt;
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

DecimalPair decimal_pair(std::string_view text) {
    DecimalPair pair;
    if (const std::size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
        // ";" only ever separates: every comma is then a decimal comma.
        const auto first = decimal_value(text.substr(0, semicolon));
        const auto second = decimal_value(text.substr(semicolon + 1));
        if (first && second) pair = {DecimalPair::Outcome::kRead, *first, *second, {}};
        return pair;
    }
    std::vector<PairReading> readings;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
        const auto first = decimal_value(text.substr(0, comma));
        const auto second = decimal_value(text.substr(comma + 1));
        if (!first || !second) continue;
        readings.push_back({std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))});
        pair.first = *first;
        pair.second = *second;
    }
    // The whole value as one number with a decimal comma is a reading too,
    // though one number is not a pair: "1,5" may mean 1.5 all the same.
    const bool one_number = text.find(',') != std::string_view::npos && decimal_value(text);
    if (one_number) readings.push_back({std::string(text), "0"});
    // "1,2,3,4" works only as 1,2 and 3,4, so it is read. "1,5,2" works at both commas, and "1,5"
    // works once but is also one number, so both are ambiguous.
    if (readings.size() == 1 && !one_number) pair.outcome = DecimalPair::Outcome::kRead;
    else if (readings.size() >= 2) pair = {DecimalPair::Outcome::kAmbiguous, 0, 0, {readings[0], readings[1]}};
    else pair = {};
    return pair;
}

std::string with_decimal_comma(std::string_view number) {
    std::string shown(number);
    for (char& c : shown)
        if (c == '.') c = ',';
    return shown;
}

}  // namespace text
