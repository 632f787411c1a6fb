/*
 * Builds the drawable value of one EAN-13 number. ean13_symbol() takes the bars from
 * ean13_modules(), then sends each text through slot(), which measures its ink, and fills the
 * add-on's fields only where the number has one.
 */
#include "symbol/ean13_symbol.h"

#include "symbol/add_on.h"
#include "symbol/code_tables.h"

namespace label {
namespace {

TextSlot slot(std::string text, double anchor, bool centred) {
    TextSlot place{std::move(text), anchor, centred, {}};
    // Measured from `place.text`, since `text` has been moved from.
    place.ink = text_ink(place.text);
    return place;
}

// The middle of a digit group's half: its 42 modules after the start or
// the centre guard.
constexpr double kLeftGroupMiddle = 3 + 21, kRightGroupMiddle = 50 + 21;
// The caption's middle: that of the symbol with its own quiet zones.
constexpr double kCaptionMiddle = -kLeftQuietZone + kQuietSymbolModules / 2.0;

}  // namespace

SymbolModules ean13_modules(const Ean13Number& number) {
    SymbolModules modules;
    // The guards cover modules 0-2, 45-49 and 92-94, the digits 3-44 and 50-91, so each module is
    // written once.
    for (const GuardPattern& guard : kGuardPatterns)
        for (std::size_t j = 0; j < guard.modules.size(); ++j)
            modules[static_cast<std::size_t>(guard.first) + j] = {guard.modules[j] == '1', true};
    // Digit 0 has no bars of its own; it shows only in the left half's choice of sets.
    for (std::size_t position = 1; position <= 12; ++position) {
        const std::string_view pattern = digit_pattern(position, number.digits[position]);
        for (std::size_t j = 0; j < pattern.size(); ++j)
            modules[static_cast<std::size_t>(digit_first_module(position)) + j] = {pattern[j] == '1', false};
    }
    return modules;
}

Ean13Symbol ean13_symbol(const Ean13Number& number) {
    Ean13Symbol symbol;
    symbol.modules = ean13_modules(number);
    // The middle is -11 + 113 / 2 = 45.5, two modules left of the bars' own.
    symbol.caption = slot(std::string(number.kind->word) + " " + number.caption_text, kCaptionMiddle, true);
    symbol.lead_digit = slot(std::string(1, static_cast<char>('0' + number.digits[0])), -1, false);
    symbol.groups = {slot(number.left_group, kLeftGroupMiddle, true), slot(number.right_group, kRightGroupMiddle, true)};
    if (!number.add_on.empty()) {
        symbol.add_on_modules = add_on_modules(number.add_on);
        // Needs the modules set above: EAN-2's 20 give 9 + 20 + 5 = 34.
        symbol.right_margin = right_margin_modules(static_cast<int>(symbol.add_on_modules.size()));
        // 3.5 is half a seven-module character: the first digit's middle is 104 + 4 + 3.5 = 111.5.
        for (std::size_t i = 0; i < number.add_on.size(); ++i)
            symbol.add_on_digits.push_back(slot(number.add_on.substr(i, 1),
                                                kAddOnFirstModule + static_cast<double>(add_on_digit_module(i)) + 3.5, true));
    }
    return symbol;
}

}  // namespace label
