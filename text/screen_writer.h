// Cursor bookkeeping of an 80-column text screen, shared by every console: it
// turns pieces of text into the bytes to send, with the row breaks of the
// fit rule made explicit so the layout does not depend on the terminal's width.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace text {

inline constexpr std::size_t kScreenColumns = 80;

class ScreenWriter {
public:
    explicit ScreenWriter(std::string_view newline) : newline_(newline) {}

    // With the fit rule. Control bytes show as "?": a name that holds an
    // escape sequence cannot drive the terminal.
    void print(std::string& out, std::string_view piece);
    // Each piece as print() writes it; pieces that are plain and fit the row
    // together go in one run.
    void print_pieces(std::string& out, std::span<const std::string_view> pieces);
    void print_plain(std::string& out, std::string_view text);   // wrapping only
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
    std::size_t column_ = 0;  // characters on the current row, 0..80
    std::string row_;
};

}  // namespace text
