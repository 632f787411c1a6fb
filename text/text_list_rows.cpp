#include "text/text_list_rows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/byte_order_mark.h"
#include "text/windows_1252.h"

namespace text {
namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

bool is_candidate_separator(char c) { return c == ';' || c == ',' || c == '\t'; }

// The first separator of a row's bytes outside quotes, and whether `wanted`
// is among them. A quote opens a cell at its start (after spaces), as the
// reader saw it when it looked for the row's end.
struct Separators {
    char first = '\0';
    bool has_wanted = false;
};
Separators separators_of(std::string_view raw, char wanted) {
    Separators found;
    bool quoted = false, cell_start = true;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const char c = raw[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < raw.size() && raw[at + 1] == '"') ++at;
                else quoted = false;
            }
        } else if (is_candidate_separator(c)) {
            if (found.first == '\0') found.first = c;
            found.has_wanted |= c == wanted;
            cell_start = true;
        } else if (c == '"' && cell_start) {
            quoted = true;
            cell_start = false;
        } else if (c != ' ') {
            cell_start = false;
        }
    }
    return found;
}

bool is_blank(char c, char separator) { return c == ' ' || (c == '\t' && separator != '\t'); }

// Without the blanks around it.
std::string_view trimmed(std::string_view text, char separator) {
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
    return text;
}

// The cells of a row's bytes, quotes taken off, still in the file's bytes;
// one cell where there is no separator.
std::vector<std::string> cells_of(std::string_view raw, char separator) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        std::string cell;
        std::size_t quote = at;
        while (quote < raw.size() && is_blank(raw[quote], separator)) ++quote;
        if (quote < raw.size() && raw[quote] == '"') {
            for (at = quote + 1; at < raw.size(); ++at) {
                if (raw[at] != '"') {
                    cell += raw[at];
                } else if (at + 1 < raw.size() && raw[at + 1] == '"') {
                    cell += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        }
        const std::size_t start = at;
        while (at < raw.size() && (separator == '\0' || raw[at] != separator)) ++at;
        cell.append(raw, start, at - start);
        cells.push_back(std::move(cell));
        if (at == raw.size()) return cells;
        ++at;  // the separator
    }
}

// A cell as a field: UTF-8, without byte order marks (a file made of
// pieces may hold one anywhere) and blanks around it.
std::string field_of(const std::string& cell, bool windows_1252, char separator) {
    std::string text = windows_1252 ? windows_1252_as_utf8(cell) : cell;
    for (std::size_t mark; (mark = text.find(kByteOrderMark)) != std::string::npos;) text.erase(mark, kByteOrderMark.size());
    return std::string(trimmed(text, separator));
}

}  // namespace

bool TextListRows::fill() {
    if (position_ < filled_) return true;
    if (file_ended_) return false;
    position_ = 0;
    filled_ = file_.read(block_.get(), kBlockSize);
    if (filled_ == 0) file_ended_ = true;
    if (!started_) {
        started_ = true;
        position_ = skip_byte_order_mark(file_, block_.get(), kBlockSize, filled_, file_ended_);
        if (position_ == filled_) return fill();  // nothing but the mark so far
    }
    return filled_ > 0;
}

int TextListRows::peek() {
    if (!fill()) return -1;
    return static_cast<unsigned char>(block_[position_]);
}

int TextListRows::take_byte() {
    const int byte = peek();
    if (byte == kEndOfFile) {
        file_ended_ = true;  // nothing after it is read
        filled_ = position_;
        return -1;
    }
    if (byte >= 0) ++position_;
    return byte;
}

bool TextListRows::at_end() {
    const int next = peek();
    return next < 0 || next == kEndOfFile;
}

void TextListRows::keep(char c) {
    if (raw_.size() < kListRowKeptBytes) {
        raw_ += c;
        return;
    }
    if (overflow_ == Overflow::kNone) overflow_ = Overflow::kBlanks;
    if (overflow_ != Overflow::kBlanks) return;
    if (dropped_lead_byte_) {
        dropped_lead_byte_ = false;
        if (c == '\xA0') return;  // a no-break space
        overflow_ = Overflow::kCut;
        return;
    }
    if (c == '\xC2') dropped_lead_byte_ = true;
    else if (c == ';' || c == ',') overflow_ = Overflow::kCellEnded;
    else if (c != ' ' && c != '\t') overflow_ = Overflow::kCut;
}

void TextListRows::read_raw() {
    raw_.clear();
    leading_tabs_ = 0;
    overflow_ = Overflow::kNone;
    dropped_lead_byte_ = false;
    bool quoted = false, cell_start = true, leading = true;
    for (;;) {
        const int byte = take_byte();
        if (byte < 0) return;
        const char c = static_cast<char>(byte);
        if (quoted) {
            if (c == '"') {
                if (peek() == '"') {
                    keep(c);
                    take_byte();
                } else {
                    quoted = false;
                }
            } else if (c == '\r' || c == '\n') {
                ++next_line_;  // a line break inside the cell
                if (c == '\r' && peek() == '\n') {
                    keep(c);
                    take_byte();
                    keep('\n');
                    continue;
                }
            }
            keep(c);
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++next_line_;
            if (c == '\r' && peek() == '\n') take_byte();
            return;
        }
        if (leading) {
            if (c == ' ') continue;
            if (c == '\t') {
                leading_tabs_ = std::min(leading_tabs_ + 1, kListRowKeptBytes);
                continue;
            }
            if (c == '\xC2' && peek() == 0xA0) {
                take_byte();
                continue;
            }
            leading = false;
        }
        if (is_candidate_separator(c)) {
            cell_start = true;
        } else if (c == '"' && cell_start) {
            quoted = true;
            cell_start = false;
        } else if (c != ' ') {
            cell_start = false;
        }
        keep(c);
    }
}

std::optional<ListRow> TextListRows::next_row() {
    if (at_end()) return std::nullopt;
    ListRow row;
    row.line = next_line_;
    read_raw();
    row.cut = overflow_ == Overflow::kCut || (overflow_ == Overflow::kBlanks && dropped_lead_byte_);

    Separators found = separators_of(raw_, separator_);
    // TABs before the first cell are empty cells where TAB separates them.
    if (leading_tabs_ > 0 && (separator_ == '\t' || found.first == '\t')) {
        found.first = '\t';
        found.has_wanted |= separator_ == '\t';
    }
    if (separator_ == '\0' && !raw_.starts_with('#')) separator_ = found.first;
    const char separator = found.has_wanted ? separator_ : found.first;
    if (separator == '\t') raw_.insert(0, leading_tabs_, '\t');

    // Bytes cut short at the kept end may still be the start of UTF-8.
    const bool windows_1252 = !is_utf8(raw_, overflow_ != Overflow::kNone);
    for (const std::string& cell : cells_of(raw_, separator)) row.fields.push_back(field_of(cell, windows_1252, separator));
    return row;
}

}  // namespace text
