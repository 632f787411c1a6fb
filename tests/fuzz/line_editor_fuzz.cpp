// Any key bytes through the line editor (a 0x00 byte stands for a pause after
// ESC) and through the plain line reader: lines stay within 255 characters,
// hold no line end or escape, and the echo shows exactly the line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/line_editor.h"
#include "text/plain_lines.h"
#include "text/characters.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    text::LineEditor editor;
    std::string screen;
    for (std::size_t i = 0; i < size; ++i) {
        const text::LineEditor::Echo echo = data[i] == 0 ? editor.escape_pause() : editor.key(data[i]);
        check(echo.erase <= text::character_count(screen), "erases more than was shown");
        for (std::size_t e = 0; e < echo.erase; ++e) {
            while ((static_cast<unsigned char>(screen.back()) & 0xC0) == 0x80) screen.pop_back();
            screen.pop_back();
        }
        screen += echo.show;
        const std::string& line = editor.line();
        check(editor.characters() == text::character_count(line), "character count");
        check(editor.characters() <= text::TypedLine::kMaxCharacters, "more than 255 characters");
        std::string shown = line;
        for (char& c : shown) {
            const auto byte = static_cast<unsigned char>(c);
            check(byte >= 0x20 || c == '\t', "control byte kept");
            check(byte != 0x7F, "DEL kept");
            if (c == '\t') c = ' ';
        }
        check(screen == shown, "echo differs from the line");
        if (echo.enter) break;
    }

    text::PlainLineTaker taker;
    std::size_t at = 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    while (at < size) {
        bool ended = false;
        at += taker.feed(bytes + at, size - at, ended);
        const std::string line = taker.take();
        check(text::character_count(line) <= text::TypedLine::kMaxCharacters, "plain line too long");
        check(line.find('\n') == std::string::npos, "LF in a plain line");
    }
    return 0;
}
