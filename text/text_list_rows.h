// The rows of a list saved as text, as people write lists and as
// spreadsheets export them ("CSV", "text"), read through a byte source:
//
// - A row ends at CR, LF or CR LF outside quotes; a 0x1A byte ends the
//   file; a UTF-8 byte order mark at the start is skipped (UTF-16 comes
//   decoded, text/utf16_source.h).
// - Cells are separated by ";", "," or TAB. The separator is the first of
//   them (outside quotes) in the first row that has one and is no "#"
//   comment; a row without it outside quotes is split at its own first
//   one, so a list without a header whose lines mix them keeps its first
//   fields. Every separator keeps empty cells: a TAB that separates is
//   never a blank.
// - A cell may be double-quoted (RFC 4180): separators and line breaks
//   inside, "" for a quote. A quote opens a cell only at its start. A
//   quoted cell over more than kMostQuotedLines lines, or one still open
//   at the end of the list, is noted in its row (ListRow::quote_line): a
//   stray quote would otherwise take in the rest of the list unseen.
// - A row whose bytes are UTF-8 is read as UTF-8; any other (a Windows
//   "ANSI" export) as Windows-1252, headers and titles alike.
//
// Only kListRowKeptBytes of a row are kept (blanks before its first cell
// not counted), so a line of any length costs no more memory than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "text/byte_source.h"
#include "text/list_blocks.h"
#include "text/list_row.h"

namespace text {

// The lines a quoted cell may take in before its row tells of it: a
// note of a few lines; a stray quote takes in every line after it.
inline constexpr std::uint64_t kMostQuotedLines = 10;

class TextListRows final : public ListRowSource {
public:
    explicit TextListRows(ByteSource& file) : blocks_(file) {}
    std::optional<ListRow> next_row() override;

private:
    // The row's bytes up to its end, into raw_ (leading blanks dropped and
    // their TABs counted), quotes left in.
    void read_raw();
    void keep(char c);
    void keep(const char* bytes, std::size_t size);

    ListBlocks blocks_;
    std::uint64_t next_line_ = 1;
    std::string raw_;
    std::size_t leading_tabs_ = 0;
    // Past the kept bytes: only blanks so far, a separator came after them
    // (what follows is other cells), or more than blanks was dropped.
    enum class Overflow { kNone, kBlanks, kCellEnded, kCut } overflow_ = Overflow::kNone;
    bool dropped_lead_byte_ = false;  // the last byte dropped was 0xC2: blank only if 0xA0 follows
    char separator_ = '\0';  // '\0' until a row shows one
    // The row's quoted cells: where the last one opened, the line breaks
    // inside it, and the first that took in too many (0 for none).
    std::uint64_t open_line_ = 0, breaks_ = 0;
    std::uint64_t long_quote_line_ = 0, long_quote_lines_ = 0;
    bool quote_unclosed_ = false;
};

}  // namespace text
