/*
 * Prints a message as one line, or, where the console reports a width, gathers words into a row
 * and prints it when the next word would not fit.
 */
#include "host/console_lines.h"

#include <algorithm>
#include <string>

#include "text/characters.h"

namespace host {

void print_line(Console& console, std::string_view text) {
    console.print(text);
    console.line_end();
}

void print_wrapped(Console& console, std::string_view text) {
    const std::size_t columns = console.message_columns();
    if (columns == 0) return print_line(console, text);
    // Blanks that start the message are its indent, on its first row.
    const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
    std::string row(text.substr(0, indent));
    std::size_t column = indent;
    bool row_has_word = false;
    for (text.remove_prefix(indent); !text.empty();) {
        const std::size_t word_end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, word_end);
        const std::size_t width = text::character_count(word);
        // The 1 is the blank between words: in 10 columns, 4 characters take a word of 5 but not
        // of 6. A row's first word is never moved on, so an overlong one cannot loop forever.
        if (row_has_word && column + 1 + width > columns) {
            console.print_row(row);
            console.line_end();
            row.clear();
            column = 0;
            row_has_word = false;
        } else if (row_has_word) {
            row += ' ';
            ++column;
        }
        row += word;
        column += width;
        row_has_word = true;
        // Also skips the blank after the word; the last word has none, hence the min.
        text.remove_prefix(std::min(word_end + 1, text.size()));
    }
    console.print_row(row);
    console.line_end();
}

}  // namespace host
