#include "host/screen_writer.h"

#include "host/characters.h"

namespace host {

void ScreenWriter::print(std::string& out, std::string_view piece) {
    const std::size_t length = character_count(piece);
    if (column_ > 0 && length <= kScreenColumns && column_ + length > kScreenColumns) line_end(out);
    print_plain(out, piece);
}

void ScreenWriter::print_plain(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // A full row breaks only when more text follows, as the cursor of an
        // 80-column screen moves on after the last column.
        if (column_ == kScreenColumns) line_end(out);
        ++column_;
        const std::size_t size = character_size(text, at);
        out.append(text, at, size);
        at += size;
    }
}

void ScreenWriter::line_end(std::string& out) {
    out += newline_;
    column_ = 0;
}

void ScreenWriter::erase(std::string& out, std::size_t count) {
    for (; count > 0 && column_ > 0; --count, --column_) out += "\b \b";
}

}  // namespace host
