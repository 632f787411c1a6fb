// An Office Open XML number format (a cell format's formatCode) as far as
// a price shows through it: the digits, decimals and grouping of a
// section, with the currency sign or other literal text it adds ("€",
// [$€-C0A], [$$-409], "\ EUR", "%"), its negative and zero sections, and
// the decimal comma of the locale its [$-LCID] names (a point for the
// English ones; a comma where it names none, as the program's other
// numbers are shown). Formats that add no literal text, and those a price
// never has (dates and times, exponents, conditions, fractions, text
// placeholders), are none here: the cell is read as a number.
// Plain functions: any thread may use them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

// A format that shows literal text, read once to be applied to many
// cells; none for any other.
struct NumberFormat {
    // One section (positive; negative; zero), as far as a number shows through it.
    struct Section {
        std::string prefix, suffix;   // literal text before and after the digits
        bool digits = false;          // any placeholder at all
        std::size_t whole_zeros = 0;  // "0" placeholders before the point
        bool grouping = false;
        bool point = false;
        std::string decimals;  // the placeholders after the point: "0", "#" or "?" each
        bool percent = false;
    };
    std::vector<Section> sections;
    char decimal = ',', thousands = '.';
};
std::optional<NumberFormat> literal_number_format(std::string_view code);

// The format code of a built-in format (numFmtId below 164) that shows
// literal text, as a Spanish reader shows it: the currency formats 5 to 8,
// 42 and 44 with "€", and the percentages 9 and 10; "" for any other.
std::string_view built_in_format_code(std::size_t id);

// A number cell's value (as the file writes it, "22.5") shown through
// `format`: "22,50 €"; none where the value is no number or the format
// cannot show it (then the cell is read as a number).
std::optional<std::string> formatted_number(std::string_view value, const NumberFormat& format);

}  // namespace workbook
