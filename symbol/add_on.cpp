/*
 * Separates trailing add-on digits from the text before them and encodes two or five digits as a
 * string of modules. One scan finds the digits, and the two split functions share out its results
 * by length, so no text gets an add-on from both. The encoder checks nothing and needs digits that
 * split_add_on lets through.
 */
#include "symbol/add_on.h"

#include "symbol/code_tables.h"

namespace label {

namespace {

// The digits after the last blank or "+", of any count, and the text before
// them without its trailing blanks; no add-on where there are none.
SplitText trailing_digits(std::string_view text) {
    const std::size_t at = text.find_last_of(" +");
    if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return {text, {}};
    const std::string_view digits = text.substr(at + 1);
    for (char c : digits)
        if (c < '0' || c > '9') return {text, {}};
    std::string_view number = text.substr(0, at);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    if (number.empty()) return {text, {}};
    return {number, digits};
}

}  // namespace

SplitText split_add_on(std::string_view text) {
    const SplitText split = trailing_digits(text);
    if (split.add_on.size() != 2 && split.add_on.size() != 5) return {text, {}};
    return split;
}

SplitText misfit_add_on(std::string_view text) {
    const SplitText split = trailing_digits(text);
    if (split.add_on.size() == 2 || split.add_on.size() == 5) return {text, {}};
    return split;
}

std::string add_on_modules(std::string_view digits) {
    std::string_view sets;
    if (digits.size() == 2) {
        // The value's remainder by 4 picks the sets: 53 gives 1.
        sets = kTwoDigitSets[static_cast<std::size_t>((digits[0] - '0') * 10 + (digits[1] - '0')) % 4];
    } else {
        int check = 0;
        // Weights alternate 3 and 9 from the left: 12345 sums to 3 + 18 + 9 + 36 + 15 = 81, so
        // entry 1 gives the sets.
        for (std::size_t i = 0; i < digits.size(); ++i) check += (digits[i] - '0') * (i % 2 == 0 ? 3 : 9);
        sets = kFiveDigitSets[static_cast<std::size_t>(check % 10)];
    }
    std::string modules(kAddOnStart);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) modules += kAddOnSeparator;
        // The check value gets no modules of its own; it shows only in which set each digit is
        // taken from.
        const CodeTable& set = sets[i] == 'A' ? kNumberSetA : kNumberSetB;
        modules += set[static_cast<std::size_t>(digits[i] - '0')];
    }
    return modules;
}

}  // namespace label
