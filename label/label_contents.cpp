#include "label/label_contents.h"

#include <cstring>

#include "label/caption_fit.h"
#include "text/number_text.h"
#include "label/pdf_template.h"
#include "label/pdf_writer.h"

namespace label {
namespace {

// Inside a PDF literal string "(", ")" and "\" would end or alter it, and a
// control byte (a CR above all) would break the file's LF-only lines: those
// are written escaped, a control byte as three octal digits.
constexpr bool needs_escape(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '(' || c == ')' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

constexpr std::size_t escaped_size(std::string_view text) {
    std::size_t size = text.size();
    for (char c : text)
        if (needs_escape(c)) size += (c == '(' || c == ')' || c == '\\') ? 1 : 3;
    return size;
}

// Writes `text` escaped; `out` has room for escaped_size(text) bytes.
char* put_pdf_string_text(char* out, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!needs_escape(c)) {
            *out++ = c;
        } else if (c == '(' || c == ')' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else {
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (byte >> 6));
            *out++ = static_cast<char>('0' + ((byte >> 3) & 7));
            *out++ = static_cast<char>('0' + (byte & 7));
        }
    }
    return out;
}

constexpr std::string_view kCaptionStart = "( ISBN ";
constexpr std::string_view kCaptionShow = ") Tj";
constexpr std::string_view kDigitLineStart = " -4 -60 Td (9   ";
// A caption set smaller goes back to the template's font for the digit line.
constexpr std::string_view kTemplateFont = " /F1 10 Tf";

// "/F1 8.1 Tf " before a caption longer than the template's, else nothing.
std::string caption_font(std::string_view isbn_text) {
    const int tenths = caption_font_tenths(isbn_text);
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

struct Caption {
    std::string font;            // "/F1 8 Tf " for a long text, else empty
    std::string_view font_back;  // the template's font again after it
    std::size_t text_size;       // the ISBN text, escaped
};

Caption caption_of(const Ean13Number& number) {
    Caption caption{caption_font(number.isbn_text), "", escaped_size(number.isbn_text)};
    if (!caption.font.empty()) caption.font_back = kTemplateFont;
    return caption;
}

}  // namespace

std::size_t label_contents_size(const Ean13Number& number, const BarList& bars) {
    const Caption caption = caption_of(number);
    std::size_t size = JoinedLines<kTextStart>::kSize + caption.font.size() + kCaptionStart.size() +
                       caption.text_size + kCaptionShow.size() + caption.font_back.size() + kDigitLineStart.size() +
                       number.left_group.size() + kGroupGap.size() + number.right_group.size() + kCaptionEnd.size() +
                       kTextEnd.size() + 1;
    for (std::size_t i = 0; i < bars.count; ++i) size += bars.lines[i].size + 1u;
    return size;
}

char* put_label_contents(char* at, const Ean13Number& number, const BarList& bars) {
    const Caption caption = caption_of(number);
    auto put = [&at](std::string_view bytes) {
        if (bytes.empty()) return;  // an empty view may have no data at all
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    };
    put(JoinedLines<kTextStart>::view());
    put(caption.font);
    put(kCaptionStart);
    at = put_pdf_string_text(at, number.isbn_text);
    put(kCaptionShow);
    put(caption.font_back);
    put(kDigitLineStart);
    put(number.left_group);
    put(kGroupGap);
    put(number.right_group);
    put(kCaptionEnd);
    put(kTextEnd);
    *at++ = '\n';
    // Each bar line is copied with its whole fixed capacity: a fixed-size
    // copy beats one sized for each line.
    for (std::size_t i = 0; i < bars.count; ++i) {
        std::memcpy(at, bars.lines[i].text.data(), sizeof bars.lines[i].text);
        at += bars.lines[i].size;
        *at++ = '\n';
    }
    return at;
}

}  // namespace label
