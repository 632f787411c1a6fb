// Where an ISBN's hyphens go: the ISBN agency's registration groups and
// their registrant ranges (the table generated from data/isbn-ranges.txt),
// which give the lengths of the group and registrant elements; the
// publication element is the rest, the check character last.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace label {

struct RegistrantRange {
    std::string_view first, last;  // equally long: the registrant element's length
};

struct RegistrationGroup {
    std::string_view prefix;  // "978" or "979"
    std::string_view group;   // the registration group's digits
    std::size_t first_range, ranges;  // in kRegistrantRanges
};

// The thirteen digits of an ISBN-13 with its four hyphens
// ("9788420471839" gives "978-84-204-7183-9"), or nothing where the table
// knows no group or range for them. The check digit is not verified.
std::optional<std::string> hyphenated_isbn13(std::string_view digits);

// The same for an ISBN-10's ten characters (its check character kept as
// given): "0306406152" gives "0-306-40615-2".
std::optional<std::string> hyphenated_isbn10(std::string_view characters);

}  // namespace label
