#include "label/label_file.h"

#include <cstring>

#include "label/caption_fit.h"
#include "label/number_text.h"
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
    char* at = put_number_text(text + 3, tenths / 10);
    if (tenths % 10 != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + tenths % 10);
    }
    for (char c : std::string_view(" Tf ")) *at++ = c;
    return std::string(text, at);
}

constexpr std::string_view kGroupGap = "   ";
constexpr std::string_view kCaptionEnd = ") Tj 0 0 Td \n";

// The content stream: the caption's text object, then the bars, then one
// more LF (the stream's data ends in an empty line).
void write_contents(PdfWriter& pdf, const Ean13Number& number, const BarList& bars) {
    std::size_t bar_bytes = 0;
    for (std::size_t i = 0; i < bars.count; ++i) bar_bytes += bars.lines[i].size + 1u;
    const std::size_t caption_text_size = escaped_size(number.isbn_text);
    const std::string font = caption_font(number.isbn_text);
    const std::string_view font_back = font.empty() ? "" : kTemplateFont;
    const std::size_t length = JoinedLines<kTextStart>::kSize + font.size() + kCaptionStart.size() + caption_text_size +
                               kCaptionShow.size() + font_back.size() + kDigitLineStart.size() + number.left_group.size() + kGroupGap.size() +
                               number.right_group.size() + kCaptionEnd.size() + kTextEnd.size() + 1 + bar_bytes + 1;
    pdf.begin_stream(kContentsNumber, length);

    // One pass into room for the whole stream. Each bar line is copied with
    // its whole fixed capacity: a fixed-size copy beats one sized for each
    // line (the room has sizeof(BarLine::text) to spare for the last one).
    char* const start = pdf.room(length + sizeof(BarLine::text));
    char* at = start;
    auto put = [&at](std::string_view bytes) {
        std::memcpy(at, bytes.data(), bytes.size());
        at += bytes.size();
    };
    put(JoinedLines<kTextStart>::view());
    put(font);
    put(kCaptionStart);
    at = put_pdf_string_text(at, number.isbn_text);
    put(kCaptionShow);
    put(font_back);
    put(kDigitLineStart);
    put(number.left_group);
    put(kGroupGap);
    put(number.right_group);
    put(kCaptionEnd);
    put(kTextEnd);
    *at++ = '\n';
    for (std::size_t i = 0; i < bars.count; ++i) {
        std::memcpy(at, bars.lines[i].text.data(), sizeof bars.lines[i].text);
        at += bars.lines[i].size;
        *at++ = '\n';
    }
    *at++ = '\n';
    pdf.wrote(static_cast<std::size_t>(at - start));
    pdf.end_stream();
}

}  // namespace

std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path) {
    return files.create(path);
}

void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars) {
    PdfWriter pdf(out);
    pdf.put(JoinedLines<kPdfHeader>::view());
    pdf.objects(FixedObjects<kLabelObjects, 1>{});
    write_contents(pdf, number, bars);
    pdf.finish(kCatalogNumber);
}

void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    std::string document;
    render_label_document(document, number, bars);
    file.write(document);
    file.finish();
}

}  // namespace label
