/*
 * Turns UTF-8 text into single-byte WinAnsi codes and measures those codes with Helvetica's
 * metrics. Conversion and the count of unprintable characters share one decoding loop, so they
 * agree on what becomes "?". Measuring takes the converted bytes, not UTF-8: each byte picks a
 * glyph, whose width moves the next one along.
 */
#include "symbol/win_ansi.h"

#include <algorithm>

#include "text/characters.h"

namespace label {
namespace {

// The fonts' boxes (the AFMs' FontBBox), bottom and top, in ems.
constexpr FontHeight kRegularHeight = {-0.225, 0.931}, kBoldHeight = {-0.228, 0.962};

// Each character of a UTF-8 text with its code ("?" for none), and whether
// it had one.
template <typename Each>
void for_each_code(std::string_view utf8, Each each) {
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t size = text::character_size(utf8, at);
        const auto byte = static_cast<unsigned char>(utf8[at]);
        const char32_t c = byte < 0x80 ? byte : text::code_point_at(utf8, at, size);
        const unsigned char code = win_ansi_code(c);
        each(code != 0 ? code : static_cast<unsigned char>('?'), code != 0);
        // A zero code point advances one byte whatever its size, so the bytes after it are read
        // afresh.
        at += c != 0 ? size : 1;
    }
}

}  // namespace

unsigned char win_ansi_code(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return static_cast<unsigned char>(c);
    if (c >= 0xA0 && c <= 0xFF) return static_cast<unsigned char>(c);
    // Zero marks the unassigned slots of kWinAnsiHigh; without this test U+0000 would match slot 1
    // and come back as 0x81.
    if (c == 0) return 0;
    for (std::size_t i = 0; i < kWinAnsiHigh.size(); ++i)
        if (kWinAnsiHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

std::string win_ansi_text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for_each_code(utf8, [&out](unsigned char code, bool) { out += static_cast<char>(code); });
    return out;
}

std::size_t unprintable_characters(std::string_view utf8) {
    // Printable ASCII, each byte a character of its own, has every glyph.
    const auto printable = std::find_if(utf8.begin(), utf8.end(), [](char c) { return c < 0x20 || c > 0x7E; });
    // Only one-byte characters are dropped, so the rest still starts on a character boundary.
    utf8.remove_prefix(static_cast<std::size_t>(printable - utf8.begin()));
    std::size_t count = 0;
    for_each_code(utf8, [&count](unsigned char, bool held) { count += held ? 0 : 1; });
    return count;
}

const HelveticaGlyph& win_ansi_glyph(TextFont font, unsigned char code) {
    // Static, because callers get a reference to it.
    static constexpr HelveticaGlyph kNone = {0, 0, 0, 0, 0};
    if (code < 0x20) return kNone;
    if (font == TextFont::kBold) return kHelveticaBoldWinAnsi[code - 0x20];
    if (has_helvetica_glyph(code)) return helvetica_glyph(code);
    return code >= 0x80 ? kHelveticaWinAnsiHigh[code - 0x80] : kNone;
}

TextInk win_ansi_ink(TextFont font, std::string_view bytes) {
    GlyphInk ink;
    int at_x = 0;  // thousandths of the em
    for (const char byte : bytes) {
        const HelveticaGlyph& glyph = win_ansi_glyph(font, static_cast<unsigned char>(byte));
        ink.add(at_x, glyph.left, glyph.bottom, glyph.right, glyph.top);
        // Added after the box is placed: bold "AV" puts V at 722, its right edge at 722 + 648 =
        // 1370, and ends at 1389, or 1.389 ems.
        at_x += glyph.width;
    }
    return ink.ink(at_x / 1000.0);
}

FontHeight font_height(TextFont font) { return font == TextFont::kBold ? kBoldHeight : kRegularHeight; }

}  // namespace label
