/*
 * Prints texts as whole console lines, either as they stand or filled row by row with as many
 * words as fit.
 */
#include "driver/console_lines.h"

#include "text/characters.h"
#include "text/screen_writer.h"

namespace driver {

void print_line(host::Console& console, std::string_view text) {
    console.print(text);
    console.line_end();
}

void print_wrapped(host::Console& console, std::string_view text) {
    std::size_t column = 0;
    while (!text.empty()) {
        const std::size_t word_end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, word_end);
        const std::size_t width = text::character_count(word);
        // The 1 is the blank before the word: at column 70 a word of 9 ends at 80 and stays, one
        // of 10 starts a new row.
        if (column > 0 && column + 1 + width > text::kScreenColumns) {
            console.line_end();
            column = 0;
        } else if (column > 0) {
            console.print(" ");
            ++column;
        }
        console.print(word);
        column += width;
        text.remove_prefix(std::min(word_end + 1, text.size()));
    }
    console.line_end();
}

}  // namespace driver
