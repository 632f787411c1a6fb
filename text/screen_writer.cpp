#include "text/screen_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/characters.h"

namespace text {

namespace {

// Whether every byte is printable ASCII, from the blank to "~". Eight bytes
// are looked at together: a byte below 0x20 borrows into its top bit when
// 0x20 is taken from it, and one of 0x7F or more has its top bit set
// itself or once 1 is added (a byte under 0x80 never carries into the next).
// The words' top bits are gathered and looked at once, at the end; a text
// of eight bytes or more ends with its last eight, the ones before them
// looked at twice.
bool is_plain(std::string_view piece) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kTops = 0x8080808080808080ULL;
    std::uint64_t tops = 0;
    const auto gather = [&tops](std::uint64_t word) {
        tops |= ((word - 0x20 * kOnes) & ~word) | word | (word + kOnes);
    };
    std::uint64_t word = 0;
    if (piece.size() < 8) {
        // The bytes with blanks after them.
        char last[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        piece.copy(last, piece.size());
        std::memcpy(&word, last, 8);
        gather(word);
        return (tops & kTops) == 0;
    }
    for (std::size_t at = 0; at + 8 <= piece.size(); at += 8) {
        std::memcpy(&word, piece.data() + at, 8);
        gather(word);
    }
    std::memcpy(&word, piece.data() + piece.size() - 8, 8);
    gather(word);
    return (tops & kTops) == 0;
}

// Control bytes as "?": a name that holds an escape sequence cannot drive
// the terminal.
std::string without_controls(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return shown;
}

}  // namespace

void ScreenWriter::print_line(std::string& out, std::span<const std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    if (column_ + size <= columns_) {
        // Joined first, then looked at as one run: plain when every piece is.
        const std::size_t at = out.size();
        out.resize(at + size + newline_.size());
        char* end = out.data() + at;
        for (std::string_view piece : pieces) end += piece.copy(end, piece.size());
        if (is_plain({out.data() + at, size})) {
            newline_.copy(end, newline_.size());
            column_ = 0;
            row_.clear();
            return;
        }
        out.resize(at);
    }
    for (std::string_view piece : pieces) print(out, piece);
    line_end(out);
}

void ScreenWriter::print(std::string& out, std::string_view piece) {
    // Most pieces are plain ASCII that fits the row: one pass, one append.
    if (column_ + piece.size() <= columns_ && is_plain(piece)) {
        out.append(piece);
        row_.append(piece);
        column_ += piece.size();
        return;
    }
    const std::size_t length = character_count(piece);
    if (column_ > 0 && length <= columns_ && column_ + length > columns_) line_end(out);
    const bool has_control = std::any_of(piece.begin(), piece.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!has_control) return print_plain(out, piece);
    print_plain(out, without_controls(piece));
}

void ScreenWriter::print_row(std::string& out, std::string_view text) {
    const std::string shown = without_controls(text);
    out += shown;
    row_ += shown;
    column_ += character_count(shown);
}

void ScreenWriter::print_plain(std::string& out, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A full row breaks only when more text follows, as the cursor of an
        // 80-column screen moves on after the last column.
        if (column_ >= columns_) line_end(out);
        // A run of single-byte characters up to the row's end goes at once.
        std::size_t end = at;
        while (end < text.size() && end - at < columns_ - column_ &&
               static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        std::size_t columns = end - at;
        if (columns == 0) {  // one character that is not ASCII
            end = at + character_size(text, at);
            columns = 1;
        }
        out.append(text, at, end - at);
        row_.append(text, at, end - at);
        column_ += columns;
        at = end;
    }
}

void ScreenWriter::line_end(std::string& out) {
    out += newline_;
    column_ = 0;
    row_.clear();
}

void ScreenWriter::erase(std::string& out, std::size_t count) {
    for (; count > 0 && column_ > 0; --count, --column_) {
        out += "\b \b";
        std::size_t size = 1;
        while (size < row_.size() && continues_character(static_cast<unsigned char>(row_[row_.size() - size]))) ++size;
        row_.resize(row_.size() - std::min(size, row_.size()));
    }
}

}  // namespace text
