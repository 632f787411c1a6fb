/*
 * Cleans a cell in place: marks are erased first, as one among the outer blanks would stop the
 * trimming, then a view is narrowed from both ends and the cell cut down to it.
 */
#include "text/list_row.h"

#include <string_view>

#include "text/byte_order_mark.h"

namespace text {
namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool is_blank(char c, char separator) { return c == ' ' || (c == '\t' && separator != '\t'); }

}  // namespace

void make_field(std::string& cell, char separator) {
    for (std::size_t mark; (mark = cell.find(kByteOrderMark)) != std::string::npos;) cell.erase(mark, kByteOrderMark.size());
    std::string_view text = cell;
    // One loop for both kinds, since spaces and no-break spaces may alternate.
    for (;;) {
        if (!text.empty() && is_blank(text.front(), separator)) text.remove_prefix(1);
        else if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
        else break;
    }
    for (;;) {
        if (!text.empty() && is_blank(text.back(), separator)) text.remove_suffix(1);
        else if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
        else break;
    }
    // Taken before the cell changes, because the view points into it.
    const auto start = static_cast<std::size_t>(text.data() - cell.data());
    cell.resize(start + text.size());
    cell.erase(0, start);
}

}  // namespace text
