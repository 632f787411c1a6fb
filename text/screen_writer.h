// Cursor bookkeeping of an 80-column text screen, shared by every console: it
// turns pieces of text into the bytes to send, with the row breaks of the
// fit rule made explicit so the layout does not depend on the terminal's width.
// Written into a pipe or a file, a row has no end (kEndlessRow): no break is
// made but the line ends asked for, one line a message.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace text {

inline constexpr std::size_t kScreenColumns = 80;
inline constexpr std::size_t kEndlessRow = static_cast<std::size_t>(-1) / 2;

class ScreenWriter {
public:
    explicit ScreenWriter(std::string_view newline, std::size_t columns = kScreenColumns)
        : newline_(newline), columns_(columns) {}
    // A screen's 80 columns, or kEndlessRow; the current row is kept.
    void set_columns(std::size_t columns) { columns_ = columns; }

    // With the fit rule. Control bytes show as "?": a name that holds an
    // escape sequence cannot drive the terminal.
    void print(std::string& out, std::string_view piece);
    // Each piece as print() writes it, then line_end(); pieces that are
    // plain and fit the row together go in one run with the line end, and
    // the row they end is never kept.
    void print_line(std::string& out, std::span<const std::string_view> pieces);
    void print_plain(std::string& out, std::string_view text);   // wrapping only
    // Neither fit rule nor wrapping, control bytes as "?": a row the caller
    // has measured against the terminal's own width.
    void print_row(std::string& out, std::string_view text);
    void line_end(std::string& out);
    // Takes back the last `count` characters shown on the current row.
    void erase(std::string& out, std::size_t count);
    void home() {
        column_ = 0;
        row_.clear();
    }
    // What the current row shows, to show it again.
    const std::string& row() const { return row_; }

private:
    std::string_view newline_;
    std::size_t columns_;
    std::size_t column_ = 0;  // characters on the current row, 0..columns_ (more after print_row)
    std::string row_;
};

}  // namespace text
