#include "text/text_list_rows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/byte_order_mark.h"
#include "text/list_blocks.h"
#include "text/windows_1252.h"

namespace text {
namespace {

constexpr char kEndOfFile = ListBlocks::kEndOfFile;

bool is_candidate_separator(char c) { return c == ';' || c == ',' || c == '\t'; }

// The bytes that end, separate or quote a cell, and 0x1A.
bool is_special(char c) {
    return c == '\r' || c == '\n' || c == '"' || c == kEndOfFile || is_candidate_separator(c);
}

// Where a quote opens a cell: at the cell's start, after spaces, once a
// separator or the row's start has begun it. The reader looking for a row's
// end and the search for its separator go by the same rule.
struct CellQuotes {
    bool quoted = false;
    bool at_cell_start = true;
    // A byte outside quotes.
    void step(char c) {
        if (is_candidate_separator(c)) {
            at_cell_start = true;
        } else if (c == '"' && at_cell_start) {
            quoted = true;
            at_cell_start = false;
        } else if (c != ' ') {
            at_cell_start = false;
        }
    }
};

// The first separator of a row's bytes outside quotes, and whether `wanted`
// is among them.
struct Separators {
    char first = '\0';
    bool has_wanted = false;
};
Separators separators_of(std::string_view raw, char wanted) {
    Separators found;
    CellQuotes cell;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        const char c = raw[at];
        if (cell.quoted) {
            if (c == '"') {
                if (at + 1 < raw.size() && raw[at + 1] == '"') ++at;
                else cell.quoted = false;
            }
            continue;
        }
        if (is_candidate_separator(c)) {
            if (found.first == '\0') found.first = c;
            found.has_wanted |= c == wanted;
        }
        cell.step(c);
    }
    return found;
}

bool is_blank(char c, char separator) { return c == ' ' || (c == '\t' && separator != '\t'); }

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

}  // namespace

void TextListRows::keep(const char* bytes, std::size_t size) {
    const std::size_t room = std::min(size, kListRowKeptBytes - std::min(raw_.size(), kListRowKeptBytes));
    raw_.append(bytes, room);
    for (std::size_t at = room; at < size && (overflow_ == Overflow::kNone || overflow_ == Overflow::kBlanks); ++at)
        keep(bytes[at]);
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
    long_quote_line_ = long_quote_lines_ = 0;
    quote_unclosed_ = false;
    CellQuotes cell;
    bool leading = true;
    for (;;) {
        // The bytes up to the next one that matters, in one piece.
        if (const std::string_view block = leading ? std::string_view() : blocks_.available(); !block.empty()) {
            std::size_t end = 0;
            if (cell.quoted) {
                while (end != block.size() && block[end] != '"' && block[end] != '\r' && block[end] != '\n' &&
                       block[end] != kEndOfFile)
                    ++end;
            } else {
                for (; end != block.size() && !is_special(block[end]); ++end) cell.step(block[end]);
            }
            if (end != 0) {
                keep(block.data(), end);
                blocks_.skip(end);
                continue;
            }
        }
        const int byte = blocks_.take_byte();
        if (byte < 0) {
            // The list ended inside quotes: the cell took in all that was left.
            if (cell.quoted) {
                quote_unclosed_ = true;
                if (long_quote_line_ == 0) long_quote_line_ = open_line_;
                if (long_quote_line_ == open_line_) long_quote_lines_ = breaks_ + 1;
            }
            return;
        }
        const char c = static_cast<char>(byte);
        if (cell.quoted) {
            if (c == '"') {
                if (blocks_.peek() == '"') {
                    keep(c);
                    blocks_.take_byte();
                } else {
                    cell.quoted = false;
                }
            } else if (c == '\r' || c == '\n') {
                ++next_line_;  // a line break inside the cell
                if (++breaks_ >= kMostQuotedLines && long_quote_line_ == 0) long_quote_line_ = open_line_;
                if (long_quote_line_ == open_line_) long_quote_lines_ = breaks_ + 1;
                if (c == '\r' && blocks_.peek() == '\n') {
                    keep(c);
                    blocks_.take_byte();
                    keep('\n');
                    continue;
                }
            }
            keep(c);
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++next_line_;
            if (c == '\r' && blocks_.peek() == '\n') blocks_.take_byte();
            return;
        }
        if (leading) {
            if (c == ' ') continue;
            if (c == '\t') {
                leading_tabs_ = std::min(leading_tabs_ + 1, kListRowKeptBytes);
                continue;
            }
            if (c == '\xC2' && blocks_.peek() == 0xA0) {
                blocks_.take_byte();
                continue;
            }
            leading = false;
        }
        cell.step(c);
        if (cell.quoted) {
            open_line_ = next_line_;
            breaks_ = 0;
        }
        keep(c);
    }
}

std::optional<ListRow> TextListRows::next_row() {
    if (blocks_.at_end()) return std::nullopt;
    ListRow row;
    row.line = next_line_;
    read_raw();
    row.quote_line = long_quote_line_;
    row.quoted_lines = long_quote_lines_;
    row.quote_unclosed = quote_unclosed_;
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
    row.fields = cells_of(raw_, separator);
    for (std::string& cell : row.fields) {
        if (windows_1252) cell = windows_1252_as_utf8(cell);
        make_field(cell, separator);
    }
    return row;
}

}  // namespace text
