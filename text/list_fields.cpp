#include "text/list_fields.h"

namespace text {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

ListField sheet_list_field(const ListReader::Line& line) {
    ListField field;
    const std::string_view kept = line.text;
    const std::string_view text = trimmed(kept);
    if ((text.empty() && line.length == kept.size()) || text.starts_with("#")) {
        field.skip = true;
        return field;
    }
    const auto separator = kept.find_first_of(",;\t", kept.find_first_not_of(" \t"));
    field.whole = separator != std::string_view::npos || line.length == kept.size();
    field.text = trimmed(kept.substr(0, separator));
    return field;
}

}  // namespace text
