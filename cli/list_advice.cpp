#include "cli/list_advice.h"

#include <algorithm>

#include "cli/console_texts.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/zip_archive.h"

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

bool is_line(const text::ListReader::Line& line) { return line.length <= line.text.size(); }

}  // namespace

std::string number_damage_report(std::string_view text) {
    if (is_scientific(text)) return text::shown_text(text) + std::string(kScientificNumber);
    if (!text.empty() && std::all_of(text.begin(), text.end(), is_digit)) {
        std::string padded(1, '0');
        padded.append(text);
        if (!label::is_accepted_number_text(padded, label::ThirteenCount::kNone)) return "";
        const label::Ean13Number number = label::make_ean13_number(padded);
        if (number.valid)
            return std::string(kLostZeroStart) + text::shown_text(text) + std::string(kLostZeroMiddle) + padded + " " +
                   std::string(kLostZeroIsA) + std::string(number.kind->word) + std::string(kLostZeroEnd);
    }
    return "";
}

std::string list_line_report(const text::ListReader::Line& line, std::uint64_t line_number) {
    const std::string start = std::string(kSheetLine) + text::decimal_text(line_number) + ": ";
    if (line_number == 1 && workbook::has_zip_signature(line.text)) return start + std::string(kWorkbookInListMode);
    if (line.text.find('\n') != std::string::npos) return start + std::string(kLfLineEnds);
    const std::size_t separator = line.text.find_first_of(";,\t\"");
    const bool header = line_number == 1 && is_line(line) &&
                        (std::any_of(std::begin(text::kIsbnNames), std::end(text::kIsbnNames),
                                     [&](std::string_view name) { return text::folded_name(name) == text::folded_name(line.text); }));
    if (separator != std::string::npos || header) return start + std::string(kLooksLikeSheet);
    if (is_line(line)) {
        if (std::string damage = number_damage_report(line.text); !damage.empty()) return start + damage;
    }
    return "";
}

}  // namespace driver
