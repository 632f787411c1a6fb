#include "jobs/number_damage.h"

#include <algorithm>

#include "number/number_kinds.h"

namespace driver {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits, a decimal point or comma and more digits, "E" or "e", a sign and
// the exponent's digits: how a spreadsheet shows a number too wide for its
// column.
bool is_scientific(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && is_digit(text[at])) ++at;
        return at > start;
    };
    if (!digits()) return false;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        if (!digits()) return false;
    }
    if (at == text.size() || (text[at] != 'E' && text[at] != 'e')) return false;
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    return digits() && at == text.size();
}

}  // namespace

NumberDamage number_damage(std::string_view text) {
    NumberDamage damage;
    if (is_scientific(text)) {
        damage.kind = NumberDamage::Kind::kScientific;
        return damage;
    }
    if (!text.empty() && std::all_of(text.begin(), text.end(), is_digit)) {
        std::string padded(1, '0');
        padded.append(text);
        if (!label::is_accepted_number_text(padded, label::ThirteenCount::kNone)) return damage;
        label::Ean13Number number = label::make_ean13_number(padded);
        if (number.valid) {
            damage.kind = NumberDamage::Kind::kLostZero;
            damage.padded = std::move(padded);
            damage.number = std::move(number);
        }
    }
    return damage;
}

}  // namespace driver
