#include "render/label_contents.h"

#include "render/bar_text.h"
#include "symbol/caption_fit.h"
#include "text/characters.h"
#include "text/number_text.h"
#include "render/pdf_font.h"

namespace label {
namespace {

// Inside a PDF literal string "(", ")" and "\" would end or alter it, and a
// control byte (a CR above all) would break the file's LF-only lines: those
// are written escaped, a control byte as three octal digits.
constexpr bool needs_escape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '(' || c == ')' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

void append_octal(std::string& out, unsigned char byte) {
    const char octal[4] = {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                           static_cast<char>('0' + (byte & 7))};
    out.append(octal, 4);
}

// A byte of a string escaped: "(", ")" and "\\" after a backslash, any
// other as three octal digits.
void append_escaped(std::string& out, char c) {
    if (c == '(' || c == ')' || c == '\\') {
        out += '\\';
        out += c;
    } else {
        append_octal(out, static_cast<unsigned char>(c));
    }
}

// The font's code of a character beyond ASCII, or 0 when it has none.
unsigned char font_code(char32_t c) {
    for (std::size_t i = 0; i < kMacRomanHigh.size(); ++i)
        if (kMacRomanHigh[i] != 0 && kMacRomanHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return 0;
}

// The caption's text in the font's own encoding: ASCII as it is (escaped
// where needed), every other character the font has as its code (an octal
// escape), and anything else, a byte that is no UTF-8 among them, as "?".
}  // namespace

void append_caption_text(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // A run of ASCII that needs no escape, as most captions are whole,
        // goes in one piece.
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && !needs_escape(text[end])) ++end;
        if (end > at) {
            out.append(text, at, end - at);
            at = end;
            continue;
        }
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            append_escaped(out, c);
            ++at;
            continue;
        }
        const std::size_t size = text::character_size(text, at);
        const unsigned char code = font_code(text::code_point_at(text, at, size));
        if (code != 0) {
            append_octal(out, code);
            at += size;
        } else {
            out += '?';
            at += text::code_point_at(text, at, size) != 0 ? size : 1;
        }
    }
}

std::u32string font_characters(std::string_view text) {
    std::u32string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte >= 0x20 && byte != 0x7F) shown += static_cast<char32_t>(byte);
            ++at;
            continue;
        }
        const std::size_t size = text::character_size(text, at);
        const char32_t c = text::code_point_at(text, at, size);
        shown += font_code(c) != 0 ? c : U'?';
        at += c != 0 ? size : 1;
    }
    return shown;
}

void append_string_bytes(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        if (needs_escape(c) || static_cast<unsigned char>(c) >= 0x80) append_escaped(out, c);
        else out += c;
    }
}

void append_text_start(std::string& out, std::string_view font, double size, double x, double y) {
    out += "BT ";
    out += font;
    out += ' ';
    text::append_dimension(out, size, 3);
    out += " Tf 1 0 0 1 ";
    text::append_dimension(out, x, 3);
    out += ' ';
    text::append_dimension(out, y, 3);
    out += " Tm (";
}

void append_placed_text(std::string& out, double size, double x, double y, std::string_view prefix,
                        std::string_view text) {
    append_text_start(out, "/F1", size, x, y);
    out += prefix;
    append_caption_text(out, text);
    out += kPlacedTextEnd;
}

namespace {

constexpr std::string_view kCaptionStart = "( ";
constexpr std::string_view kCaptionShow = ") Tj";
constexpr std::string_view kDigitLineStart = " -4 -60 Td (9   ";
static_assert(kDigitLineX == kCaptionX - 4 && kDigitLineY == kCaptionY - 60);
// A caption set smaller goes back to the template's font for the digit line.
constexpr std::string_view kTemplateFont = " /F1 10 Tf";

// "/F1 8.1 Tf " before a caption longer than the template's, else nothing.
std::string caption_font(const Ean13Number& number) {
    const int tenths = caption_font_tenths(*number.kind, number.caption_text);
    if (tenths == 0) return {};
    char text[24] = "/F1";
    char* at = text::put_number_text(text + 3, tenths / 10);
    if (tenths % 10 != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + tenths % 10);
    }
    for (char c : std::string_view(" Tf ")) *at++ = c;
    return std::string(text, at);
}

constexpr std::string_view kGroupGap = "   ";
constexpr std::string_view kCaptionEnd = ") Tj 0 0 Td \n";

}  // namespace

LabelTexts label_texts(const Ean13Number& number) {
    LabelTexts texts;
    texts.caption.append(kCaptionStart, 1);
    texts.caption += number.kind->word;
    texts.caption += ' ';
    texts.caption += number.caption_text;
    if (const int tenths = caption_font_tenths(*number.kind, number.caption_text); tenths != 0)
        texts.caption_size = tenths / 10.0;
    texts.digits = kDigitLineStart.substr(kDigitLineStart.find('(') + 1);
    texts.digits += std::string_view(number.left_group).substr(0, 6);
    texts.digits += kGroupGap;
    texts.digits += std::string_view(number.right_group).substr(0, 6);
    return texts;
}

void append_label_contents(std::string& out, const Ean13Number& number) {
    append_label_text(out, number);
    append_bar_lines(out, number);
}

void append_label_text(std::string& out, const Ean13Number& number) {
    // The lines before the caption, joined once.
    static const std::string start = [] {
        std::string lines;
        for (std::string_view line : kTextStart) (lines += line) += '\n';
        return lines;
    }();
    const std::string font = caption_font(number);
    out += start;
    out += font;
    out += kCaptionStart;
    out += number.kind->word;
    out += ' ';
    append_caption_text(out, number.caption_text);
    out += kCaptionShow;
    if (!font.empty()) out += kTemplateFont;
    // The digit line and the end of the text object, in one piece.
    char digits[kDigitLineStart.size() + 6 + kGroupGap.size() + 6 + kCaptionEnd.size() + kTextEnd.size() + 1];
    char* at = digits;
    const auto put = [&at](std::string_view bytes) { at += bytes.copy(at, bytes.size()); };
    put(kDigitLineStart);
    put(std::string_view(number.left_group).substr(0, 6));
    put(kGroupGap);
    put(std::string_view(number.right_group).substr(0, 6));
    put(kCaptionEnd);
    put(kTextEnd);
    *at++ = '\n';
    out.append(digits, at);
}

}  // namespace label
