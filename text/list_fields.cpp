#include "text/list_fields.h"

namespace text {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Without the blanks around it: spaces, TABs and no-break spaces.
std::string_view trimmed(std::string_view text) {
    for (;;) {
        if (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
        else if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
        else break;
    }
    for (;;) {
        if (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
        else if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
        else break;
    }
    return text;
}

}  // namespace

ListField sheet_list_field(const ListReader::Line& line) {
    ListField field;
    const std::string_view kept = line.text;
    const std::string_view text = trimmed(kept);
    if ((text.empty() && line.only_blanks_dropped) || text.starts_with("#")) {
        field.skip = true;
        return field;
    }
    const auto separator = kept.find_first_of(",;\t", kept.find_first_not_of(" \t"));
    field.whole = separator != std::string_view::npos || line.only_blanks_dropped;
    field.text = trimmed(kept.substr(0, separator));
    return field;
}

}  // namespace text
