#include "host/screen_writer.h"

namespace host {
namespace {

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += continues_character(c) ? 0 : 1;
    return count;
}

void ScreenWriter::print(std::string& out, std::string_view piece) {
    const std::size_t length = character_count(piece);
    if (column_ > 0 && length <= kScreenColumns && column_ + length > kScreenColumns) line_end(out);
    print_plain(out, piece);
}

void ScreenWriter::print_plain(std::string& out, std::string_view text) {
    for (char c : text) {
        if (!continues_character(c)) {
            // A full row breaks only when more text follows, as the cursor of
            // an 80-column screen moves on after the last column.
            if (column_ == kScreenColumns) line_end(out);
            ++column_;
        }
        out += c;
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
