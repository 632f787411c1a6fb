/*
 * Explains why a text made no label, as one message or "" when there is nothing to add.
 * list_line_report tests for the causes in a fixed order and returns at the first that fits; only
 * a whole line that passes them all goes on to number_damage_report, which words what
 * number_damage finds.
 */
#include "cli/list_advice.h"

#include <algorithm>

#include "cli/console_texts.h"
#include "jobs/number_damage.h"
#include "number/ean13_number.h"
#include "number/number_kinds.h"
#include "text/list_fields.h"
#include "text/number_text.h"
#include "text/shown_text.h"
#include "workbook/zip_archive.h"

namespace driver {
namespace {

// False for a line cut short by the reader: length then exceeds the text kept, and a judgement on
// part of a line could mislead.
bool is_line(const text::ListReader::Line& line) { return line.length <= line.text.size(); }

}  // namespace

std::string number_damage_report(std::string_view text) {
    const NumberDamage damage = number_damage(text);
    switch (damage.kind) {
    case NumberDamage::Kind::kScientific: return text::shown_text(text) + std::string(kScientificNumber);
    case NumberDamage::Kind::kLostZero:
        return std::string(kLostZeroStart) + text::shown_text(text) + std::string(kLostZeroMiddle) + damage.padded + " " +
               std::string(kLostZeroIsA) + std::string(damage.number->kind->word) + std::string(kLostZeroEnd);
    case NumberDamage::Kind::kNone: break;
    }
    return "";
}

std::string list_line_report(const text::ListReader::Line& line, std::uint64_t line_number) {
    const std::string start = std::string(kSheetLine) + text::decimal_text(line_number) + ": ";
    // Tested before the others, since a zip file's bytes may hold an LF or a comma and would match
    // them first.
    if (line_number == 1 && workbook::has_zip_signature(line.text)) return start + std::string(kWorkbookInListMode);
    if (line.text.find('\n') != std::string::npos) return start + std::string(kLfLineEnds);
    const std::size_t separator = line.text.find_first_of(";,\t\"");
    // A header has to be the whole first line and equal a known name once both are folded.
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
