// Where an ISBN's hyphens go: the ISBN agency's registration groups and
// their registrant ranges (the table generated from data/isbn-ranges.txt),
// which give the lengths of the group and registrant elements; the
// publication element is the rest, the check character last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace label {

// A few digits held in place, not pointed to: a constant table of these
// holds no address, so the loader has nothing to relocate in it (and no
// page of it to copy) at start. A literal longer than `Capacity` does not
// compile.
template <std::size_t Capacity>
class TableDigits {
public:
    template <std::size_t N>
        requires(N - 1 <= Capacity)
    consteval TableDigits(const char (&digits)[N]) : size_(N - 1) {
        for (std::size_t i = 0; i + 1 < N; ++i) digits_[i] = digits[i];
    }
    constexpr std::string_view view() const { return {digits_, size_}; }

private:
    char digits_[Capacity]{};
    std::uint8_t size_;
};

struct RegistrantRange {
    TableDigits<7> first, last;  // equally long: the registrant element's length
    // The span as seven digits, `first` padded with noughts, `last` with
    // nines: the registrants in the range are the digits starting a number
    // in [low, high], a comparison of two integers.
    std::uint32_t low, high;
};

struct RegistrationGroup {
    TableDigits<3> prefix;  // "978" or "979"
    TableDigits<5> group;   // the registration group's digits
    std::uint16_t first_range, ranges;  // in kRegistrantRanges
};

// The registration groups by their digits, one digit a step (node 0 reads
// the digit after 978, node 1 the one after 979): for each next digit, 0
// where no group starts with the digits read so far, kGroupFound + i where
// they make the group kRegistrationGroups[i], else the node that reads the
// digit after.
struct GroupDigitNode {
    std::uint16_t next[10];
};
inline constexpr std::uint16_t kGroupFound = 0x8000;

// The thirteen digits of an ISBN-13 with its four hyphens
// ("9788420471839" gives "978-84-204-7183-9"), or nothing where the table
// knows no group or range for them. The check digit is not verified.
std::optional<std::string> hyphenated_isbn13(std::string_view digits);

// The same for an ISBN-10's ten characters (its check character kept as
// given): "0306406152" gives "0-306-40615-2".
std::optional<std::string> hyphenated_isbn10(std::string_view characters);

// The same written at `out` (room for kMostHyphenatedBytes), returning the
// end, or null where there is nothing: a list's captions one after another
// without a string each.
inline constexpr std::size_t kMostHyphenatedBytes = 17;
char* put_hyphenated_isbn13(char* out, std::string_view digits);
char* put_hyphenated_isbn10(char* out, std::string_view characters);

}  // namespace label
