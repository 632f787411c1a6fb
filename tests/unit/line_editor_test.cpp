#include "text/line_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keys as bytes; "|" in a script stands for a pause after ESC.
struct Typed {
    std::string line;
    std::string screen;  // what the echo leaves visible
};

Typed type(const std::string& keys) {
    text::LineEditor editor;
    Typed typed;
    for (char key : keys) {
        const text::LineEditor::Echo echo =
            key == '|' ? editor.escape_pause() : editor.key(static_cast<unsigned char>(key));
        for (std::size_t i = 0; i < echo.erase && !typed.screen.empty(); ++i) {
            while ((static_cast<unsigned char>(typed.screen.back()) & 0xC0) == 0x80) typed.screen.pop_back();
            typed.screen.pop_back();
        }
        typed.screen += echo.show;
        if (echo.enter) break;
    }
    typed.line = editor.line();
    return typed;
}

TEST(LineEditor, KeysEditTheLineAndItsEcho) {
    const struct {
        const char* keys;
        const char* line;
    } cases[] = {
        {"84-730555-8-6\r", "84-730555-8-6"},
        {"abc\n", "abc"},
        {"abc\x7f\r", "ab"},
        {"abc\x08\r", "ab"},
        {"abc\x1b[D\r", "ab"},       // left arrow
        {"abc\x1bOD\r", "ab"},       // left arrow, application mode
        {"abc\x1b|d\r", "d"},        // Esc alone empties the line
        {"abc\x1bxy\r", "xy"},       // Esc, then a key at once
        {"ab\x1b[A\x1b[C\r", "ab"},  // other arrows do nothing
        {"ab\x1b[1;5D\r", "ab"},     // nor does a modified left arrow
        {"\x7f\x1b[Dab\r", "ab"},    // removing from an empty line
        {"a\x01\x04" "b\r", "ab"},   // control keys are not stored
        {"a\tb\r", "a\tb"},
        {"a\xc3\xb1" "b\x7f\x7f\r", "a"},  // "ñ" is one character
        {"ab\rcd", "ab"},            // Enter ends the line
        {"\x80" "a\x1b\x9e" "b\r", "b"},  // a byte that continues no character is no key
        {"a\x80\x80\xbf\r", "a"},         // nor is one that continues a whole character
        {"\xc3\xa9\xa9\xa9" "b\r", "\xc3\xa9" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Typed typed = type(c.keys);
        EXPECT_EQ(typed.line, c.line);
        std::string shown = c.line;
        for (char& ch : shown)
            if (ch == '\t') ch = ' ';
        EXPECT_EQ(typed.screen, shown);
    }
}

TEST(LineEditor, KeepsAtMost255CharactersAndNoBrokenOne) {
    EXPECT_EQ(type(std::string(300, '7') + "\r").line, std::string(255, '7'));
    // At the cap a multi-byte character is refused whole, and Backspace makes room again.
    const Typed typed = type(std::string(255, 'a') + "\xc3\xa9" + "\x7f" + "\xc3\xa9\r");
    EXPECT_EQ(typed.line, std::string(254, 'a') + "\xc3\xa9");
    EXPECT_EQ(typed.screen, typed.line);
    // Stray bytes after a kept character are not stored either.
    EXPECT_EQ(type("a" + std::string(100000, '\x80') + "\r").line, "a");
}

}  // namespace
