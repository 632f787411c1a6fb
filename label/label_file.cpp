#include "label/label_file.h"

#include <charconv>
#include <cstdio>

#include "label/number_text.h"
#include "label/pdf_template.h"

namespace label {
namespace {

void put_line(std::string& out, std::string_view text) {
    out += text;
    out += '\n';
}

// Inside a PDF literal string "(", ")" and "\" would end or alter it, and a
// control byte (a CR above all) would break the file's LF-only lines.
void append_pdf_string_text(std::string& out, std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
}

}  // namespace

std::unique_ptr<host::OutputFile> create_label_file(host::FileSystem& files, const std::string& path) {
    return files.create(path);
}

void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars) {
    out.clear();
    out.reserve(2300);
    std::size_t line = 0;
    for (; kPdfTemplate[line] != kLengthMarker; ++line) put_line(out, kPdfTemplate[line]);
    line += 2;  // the marker and the placeholder length
    const std::size_t length_line_at = out.size();

    for (; kPdfTemplate[line] != "BT"; ++line) put_line(out, kPdfTemplate[line]);
    const std::size_t stream_start = out.size();
    for (; kPdfTemplate[line] != kCaptionMarker; ++line) put_line(out, kPdfTemplate[line]);
    ++line;  // the caption goes where the marker stands

    out += "( ISBN ";
    append_pdf_string_text(out, number.isbn_text);
    out += ") Tj -4 -60 Td (9   ";
    out += number.left_group;
    out += "   ";
    out += number.right_group;
    put_line(out, ") Tj 0 0 Td ");
    put_line(out, "ET");
    for (std::size_t i = 0; i < bars.count; ++i) put_line(out, bars.lines[i].view());
    out += '\n';
    const std::size_t stream_length = out.size() - stream_start;
    out += '\n';

    std::string length_line = "<</Length";
    append_number_text(length_line, static_cast<long>(stream_length));
    length_line += '\n';
    out.insert(length_line_at, length_line);

    std::size_t xref_at = 0;
    for (; line < kPdfTemplate.size(); ++line) {
        const std::string_view text = kPdfTemplate[line];
        if (text == "xref") xref_at = out.size();
        if (text.find(kStartxrefPlaceholder) != std::string_view::npos) {
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, xref_at).ptr;
            put_line(out, std::string_view(digits, static_cast<std::size_t>(end - digits)));
            continue;
        }
        put_line(out, text);
    }
}

void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    std::string document;
    render_label_document(document, number, bars);
    file.write(document);
    file.finish();
}

}  // namespace label
