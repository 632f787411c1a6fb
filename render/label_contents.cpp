#include "render/label_contents.h"

#include <array>
#include <span>

#include "render/bar_text.h"
#include "symbol/caption_fit.h"
#include "text/characters.h"
#include "text/number_text.h"
#include "text/put_bytes.h"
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

// Whether an ASCII byte goes into a string as it is, by byte: the test of
// the plain run that makes up most captions, one look-up a byte.
constexpr std::array<bool, 256> kAsIs = [] {
    std::array<bool, 256> as_is{};
    for (int byte = 0; byte < 0x80; ++byte)
        as_is[static_cast<std::size_t>(byte)] = !needs_escape(static_cast<char>(byte));
    return as_is;
}();

char* put_octal(char* out, unsigned char byte) {
    *out++ = '\\';
    *out++ = static_cast<char>('0' + (byte >> 6));
    *out++ = static_cast<char>('0' + ((byte >> 3) & 7));
    *out++ = static_cast<char>('0' + (byte & 7));
    return out;
}

// A byte of a string escaped: "(", ")" and "\\" after a backslash, any
// other as three octal digits.
char* put_escaped(char* out, char c) {
    if (c == '(' || c == ')' || c == '\\') {
        *out++ = '\\';
        *out++ = c;
        return out;
    }
    return put_octal(out, static_cast<unsigned char>(c));
}

// Appends what a writer of at most `room` bytes puts.
template <typename Put>
void append_put(std::string& out, std::size_t room, Put writer) {
    const std::size_t at = out.size();
    out.resize(at + room);
    out.resize(static_cast<std::size_t>(writer(out.data() + at) - out.data()));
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

char* put_caption_text(char* out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // A run of ASCII that needs no escape, as most captions are whole,
        // goes in one piece.
        std::size_t end = at;
        while (end < text.size() && kAsIs[static_cast<unsigned char>(text[end])]) ++end;
        if (end > at) {
            out = text::put_bytes(out, text.substr(at, end - at));
            at = end;
            continue;
        }
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            out = put_escaped(out, c);
            ++at;
            continue;
        }
        const std::size_t size = text::character_size(text, at);
        const unsigned char code = font_code(text::code_point_at(text, at, size));
        if (code != 0) {
            out = put_octal(out, code);
            at += size;
        } else {
            *out++ = '?';
            at += text::code_point_at(text, at, size) != 0 ? size : 1;
        }
    }
    return out;
}

void append_caption_text(std::string& out, std::string_view text) {
    append_put(out, kMostCaptionBytesPerByte * text.size(), [text](char* at) { return put_caption_text(at, text); });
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
    append_put(out, kMostCaptionBytesPerByte * bytes.size(), [bytes](char* at) {
        for (const char c : bytes) {
            if (needs_escape(c) || static_cast<unsigned char>(c) >= 0x80) at = put_escaped(at, c);
            else *at++ = c;
        }
        return at;
    });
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
constexpr std::string_view kGroupGap = "   ";
constexpr std::string_view kGroupSize = "000000";  // of each group under the bars
// The end of the digit line and of the text object.
constexpr std::string_view kTextObjectEnd = ") Tj 0 0 Td \nET\n";
static_assert(kTextObjectEnd.substr(kTextObjectEnd.size() - kTextEnd.size() - 1, kTextEnd.size()) == kTextEnd);

// Whether `whole` is `lines`, each ending in LF.
constexpr bool joined_lines(std::string_view whole, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        if (!whole.starts_with(line) || whole.substr(line.size(), 1) != "\n") return false;
        whole.remove_prefix(line.size() + 1);
    }
    return whole.empty();
}
// The lines before the caption.
constexpr std::string_view kStartLines = "BT\n1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc\n";
static_assert(joined_lines(kStartLines, kTextStart));

// "/F1 8.1 Tf " before a caption longer than the template's, else nothing.
constexpr std::size_t kMostCaptionFontBytes = 24;
char* put_caption_font(char* out, int tenths) {
    if (tenths == 0) return out;
    out = text::put_bytes(out, "/F1");
    out = text::put_number_text(out, tenths / 10);
    if (tenths % 10 != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + tenths % 10);
    }
    return text::put_bytes(out, " Tf ");
}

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
    texts.digits += std::string_view(number.left_group).substr(0, kGroupSize.size());
    texts.digits += kGroupGap;
    texts.digits += std::string_view(number.right_group).substr(0, kGroupSize.size());
    return texts;
}

std::size_t label_contents_room(const Ean13Number& number) { return label_text_room(number) + kMostBarLinesBytes; }

char* put_label_contents(char* out, const Ean13Number& number) {
    return put_bar_lines(put_label_text(out, number), number);
}

std::size_t label_text_room(const Ean13Number& number) {
    return kStartLines.size() + kMostCaptionFontBytes + kCaptionStart.size() + number.kind->word.size() + 1 +
           kMostCaptionBytesPerByte * number.caption_text.size() + kCaptionShow.size() + kTemplateFont.size() +
           kDigitLineStart.size() + kGroupSize.size() + kGroupGap.size() + kGroupSize.size() + kTextObjectEnd.size();
}

char* put_label_text(char* out, const Ean13Number& number) {
    const int tenths = caption_font_tenths(*number.kind, number.caption_text);
    out = text::put_bytes(out, kStartLines);
    out = put_caption_font(out, tenths);
    out = text::put_bytes(out, kCaptionStart);
    out = text::put_bytes(out, number.kind->word);
    *out++ = ' ';
    out = put_caption_text(out, number.caption_text);
    out = text::put_bytes(out, kCaptionShow);
    if (tenths != 0) out = text::put_bytes(out, kTemplateFont);
    out = text::put_bytes(out, kDigitLineStart);
    out = text::put_bytes(out, std::string_view(number.left_group).substr(0, kGroupSize.size()));
    out = text::put_bytes(out, kGroupGap);
    out = text::put_bytes(out, std::string_view(number.right_group).substr(0, kGroupSize.size()));
    return text::put_bytes(out, kTextObjectEnd);
}

void append_label_text(std::string& out, const Ean13Number& number) {
    append_put(out, label_text_room(number), [&number](char* at) { return put_label_text(at, number); });
}

}  // namespace label
