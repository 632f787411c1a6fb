#include "text/price_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "text/list_fields.h"

namespace text {
namespace {

// Folded as folded_name() folds them: "P.V.P." is "pvp".
constexpr std::array<std::string_view, 4> kPriceNames = {"pvp", "precio", "price", "importe"};
// Currency marks a price may carry before or after its number, with or
// without a blank between.
constexpr std::array<std::string_view, 7> kCurrencies = {"\xE2\x82\xAC", "EUR", "eur", "euros", "$", "\xC2\xA3", "USD"};
// Prices below this (a hundred thousand million) keep their cents exact in
// a double.
constexpr double kLargestPrice = 1e11;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Without the blanks between a number and its currency: spaces and no-break spaces.
std::string_view without_blanks(std::string_view text) {
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    for (;;) {
        if (text.starts_with(' ')) text.remove_prefix(1);
        else if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
        else if (text.ends_with(' ')) text.remove_suffix(1);
        else if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
        else return text;
    }
}

// The number a bare price text stands for: digits with a decimal comma or
// point, thousands marked by the other (or by points alone, in groups of
// three), and an exponent; nothing for any other text.
std::optional<double> price_value(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view mantissa = text, exponent;
    if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        exponent = text.substr(e + 1);
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(exponent[0] == '+');
        if (exponent.empty() || exponent == "-") return std::nullopt;
    }
    const auto last_comma = mantissa.rfind(','), last_point = mantissa.rfind('.');
    const std::size_t points = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), '.'));
    const std::size_t commas = static_cast<std::size_t>(std::count(mantissa.begin(), mantissa.end(), ','));
    // The decimal mark: the last of the two when both come, a comma alone,
    // a point alone unless it comes more than once.
    char decimal = '\0';
    if (commas > 0 && points > 0) decimal = last_comma > last_point ? ',' : '.';
    else if (commas == 1) decimal = ',';
    else if (points == 1) decimal = '.';
    const char thousands = decimal == ',' ? '.' : decimal == '.' ? ',' : (points > 1 ? '.' : ',');
    std::string plain;
    bool decimals = false, digits = false;
    for (const char c : mantissa) {
        if (is_digit(c)) {
            plain += c;
            digits = true;
        } else if (c == decimal && !decimals) {
            plain += '.';
            decimals = true;
        } else if (c == thousands && !decimals && digits) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    if (!exponent.empty()) (plain += 'e') += exponent;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !(value < kLargestPrice)) return std::nullopt;
    return value;
}

// The number without the currency mark at its start or end, or "" when it has none.
std::string_view without_currency(std::string_view text) {
    for (const std::string_view mark : kCurrencies) {
        std::string_view rest = text;
        if (rest.starts_with(mark)) rest.remove_prefix(mark.size());
        else if (rest.ends_with(mark)) rest.remove_suffix(mark.size());
        else continue;
        return without_blanks(rest);
    }
    return {};
}

// The cents of a price written as digits alone, with at most two decimals
// after one point or comma, and at most nine digits before it: worked out
// in whole numbers, they are the cents price_value()'s double rounds to
// (its error, under a quarter of a cent for prices below 2^50 cents, never
// reaches a half). Nothing for any other text.
std::optional<long long> plain_cents(std::string_view text) {
    long long whole = 0;
    std::size_t at = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) whole = whole * 10 + (text[at] - '0');
    if (at == 0 || at > 9) return std::nullopt;
    long long cents = whole * 100;
    if (at == text.size()) return cents;
    if (text[at] != '.' && text[at] != ',') return std::nullopt;
    const std::string_view decimals = text.substr(at + 1);
    if (decimals.empty() || decimals.size() > 2 || !std::all_of(decimals.begin(), decimals.end(), is_digit))
        return std::nullopt;
    cents += (decimals[0] - '0') * 10;
    if (decimals.size() == 2) cents += decimals[1] - '0';
    return cents;
}

std::string shown_cents(long long cents) {
    std::string shown = std::to_string(cents / 100) + ',';
    shown += static_cast<char>('0' + cents % 100 / 10);
    shown += static_cast<char>('0' + cents % 10);
    return shown;
}

}  // namespace

bool is_price_name(std::string_view name) {
    const std::string folded = folded_name(name);
    return std::find(kPriceNames.begin(), kPriceNames.end(), folded) != kPriceNames.end();
}

std::optional<std::string> shown_price(std::string_view field) {
    const std::string_view bare = without_blanks(field);
    if (const std::optional<long long> cents = plain_cents(bare)) return shown_cents(*cents);
    const std::string trimmed(bare);
    if (const std::string_view number = without_currency(trimmed); !number.empty()) {
        if (!plain_cents(number) && !price_value(number)) return std::nullopt;
        return trimmed;
    }
    const std::optional<double> value = price_value(trimmed);
    if (!value) return std::nullopt;
    return shown_cents(static_cast<long long>(std::llround(*value * 100)));
}

}  // namespace text
