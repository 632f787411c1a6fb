#include "number/isbn_ranges.h"

namespace label {
namespace {

#include "number/isbn_ranges_table.inc"

// The group, registrant and publication elements of `nine` (the nine digits
// after the prefix, before the check character), joined by hyphens.
std::optional<std::string> hyphenated_elements(std::string_view prefix, std::string_view nine) {
    for (const RegistrationGroup& group : kRegistrationGroups) {
        const std::string_view digits = group.group.view();
        if (group.prefix.view() != prefix || !nine.starts_with(digits)) continue;
        const std::string_view rest = nine.substr(digits.size());
        for (std::size_t i = group.first_range; i < group.first_range + group.ranges; ++i) {
            const std::string_view first = kRegistrantRanges[i].first.view();
            const std::size_t length = first.size();
            if (length >= rest.size()) continue;
            const std::string_view registrant = rest.substr(0, length);
            if (registrant < first || registrant > kRegistrantRanges[i].last.view()) continue;
            std::string out;
            out.reserve(14);
            out += digits;
            out += '-';
            out += registrant;
            out += '-';
            out += rest.substr(length);
            return out;
        }
        return std::nullopt;  // groups are prefix-free: no other can match
    }
    return std::nullopt;
}

bool all_digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<std::string> hyphenated_isbn13(std::string_view digits) {
    if (digits.size() != 13 || !all_digits(digits)) return std::nullopt;
    auto elements = hyphenated_elements(digits.substr(0, 3), digits.substr(3, 9));
    if (!elements) return std::nullopt;
    return std::string(digits.substr(0, 3)) + "-" + *elements + "-" + digits.back();
}

std::optional<std::string> hyphenated_isbn10(std::string_view characters) {
    if (characters.size() != 10 || !all_digits(characters.substr(0, 9))) return std::nullopt;
    auto elements = hyphenated_elements("978", characters.substr(0, 9));
    if (!elements) return std::nullopt;
    return *elements + "-" + characters.back();
}

}  // namespace label
