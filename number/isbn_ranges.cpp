#include "number/isbn_ranges.h"

namespace label {
namespace {

#include "number/isbn_ranges_table.inc"

// The registration group `nine` (the nine digits after the prefix) starts
// with, read a digit at a time through kGroupNodes; null where none does.
const RegistrationGroup* group_of(std::string_view prefix, std::string_view nine) {
    std::size_t node;
    if (prefix == "978") node = 0;
    else if (prefix == "979") node = 1;
    else return nullptr;
    for (char digit : nine) {
        const std::uint16_t step = kGroupNodes[node].next[digit - '0'];
        if (step >= kGroupFound) return &kRegistrationGroups[step - kGroupFound];
        if (step == 0) return nullptr;
        node = step;
    }
    return nullptr;
}

// The first seven of `digits`, noughts after where it ends, as a number.
std::uint32_t seven_digits(std::string_view digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 7; ++i) value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return value;
}

char* put(char* out, std::string_view text) {
    for (char c : text) *out++ = c;
    return out;
}

// Writes at `out` the group, registrant and publication elements of `nine`
// (the nine digits after the prefix, before the check character), joined by
// hyphens (eleven characters), and returns their end; null where the table
// knows no group or range for them.
char* put_elements(char* out, std::string_view prefix, std::string_view nine) {
    const RegistrationGroup* group = group_of(prefix, nine);
    if (!group) return nullptr;
    const std::string_view digits = group->group.view();
    const std::string_view rest = nine.substr(digits.size());
    const std::uint32_t start = seven_digits(rest);
    for (std::size_t i = group->first_range; i < group->first_range + group->ranges; ++i) {
        const RegistrantRange& range = kRegistrantRanges[i];
        const std::size_t length = range.first.view().size();
        if (length >= rest.size() || start < range.low || start > range.high) continue;
        out = put(out, digits);
        *out++ = '-';
        out = put(out, rest.substr(0, length));
        *out++ = '-';
        return put(out, rest.substr(length));
    }
    return nullptr;
}

bool all_digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

char* put_hyphenated_isbn13(char* out, std::string_view digits) {
    if (digits.size() != 13 || !all_digits(digits)) return nullptr;
    char* end = put(out, digits.substr(0, 3));
    *end++ = '-';
    end = put_elements(end, digits.substr(0, 3), digits.substr(3, 9));
    if (!end) return nullptr;
    *end++ = '-';
    *end++ = digits.back();
    return end;
}

char* put_hyphenated_isbn10(char* out, std::string_view characters) {
    if (characters.size() != 10 || !all_digits(characters.substr(0, 9))) return nullptr;
    char* end = put_elements(out, "978", characters.substr(0, 9));
    if (!end) return nullptr;
    *end++ = '-';
    *end++ = characters.back();
    return end;
}

namespace {

std::optional<std::string> hyphenated(char* (*put_hyphenated)(char*, std::string_view), std::string_view number) {
    char text[kMostHyphenatedBytes];
    if (char* end = put_hyphenated(text, number)) return std::string(text, end);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> hyphenated_isbn13(std::string_view digits) {
    return hyphenated(put_hyphenated_isbn13, digits);
}

std::optional<std::string> hyphenated_isbn10(std::string_view characters) {
    return hyphenated(put_hyphenated_isbn10, characters);
}

}  // namespace label
