#include "label/label_file.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "label/number_text.h"
#include "label/pdf_template.h"

namespace label {
namespace {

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

namespace {

constexpr std::size_t line_index(std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < kPdfTemplate.size(); ++i)
        if (kPdfTemplate[i] == text) return i;
    return kPdfTemplate.size();
}

// Where the walk through the template stops to put in what it computes.
constexpr std::size_t kLengthAt = line_index(kLengthMarker);
constexpr std::size_t kStreamAt = line_index("BT", kLengthAt);
constexpr std::size_t kCaptionAt = line_index(kCaptionMarker, kStreamAt);
constexpr std::size_t kXrefAt = line_index("xref", kCaptionAt);
constexpr std::size_t kStartxrefAt = [] {
    for (std::size_t i = kXrefAt; i < kPdfTemplate.size(); ++i)
        if (kPdfTemplate[i].find(kStartxrefPlaceholder) != std::string_view::npos) return i;
    return kPdfTemplate.size();
}();

// Template lines [first, last) with their LFs, joined once at compile time.
template <std::size_t First, std::size_t Last>
struct Stretch {
    static constexpr std::size_t kSize = [] {
        std::size_t n = 0;
        for (std::size_t i = First; i < Last; ++i) n += kPdfTemplate[i].size() + 1;
        return n;
    }();
    static constexpr std::array<char, kSize> kBytes = [] {
        std::array<char, kSize> bytes{};
        std::size_t at = 0;
        for (std::size_t i = First; i < Last; ++i) {
            for (char c : kPdfTemplate[i]) bytes[at++] = c;
            bytes[at++] = '\n';
        }
        return bytes;
    }();
    static void append_to(std::string& out) { out.append(kBytes.data(), kSize); }
};

using HeadLines = Stretch<0, kLengthAt>;                     // up to the length marker
using DictionaryEnd = Stretch<kLengthAt + 2, kStreamAt>;     // after the placeholder, to the stream
using StreamStart = Stretch<kStreamAt, kCaptionAt>;          // "BT" and the text position
using AfterStream = Stretch<kCaptionAt + 1, kXrefAt>;        // "endstream", "endobj"
using CrossReference = Stretch<kXrefAt, kStartxrefAt>;       // "xref" to "startxref"
using LastLines = Stretch<kStartxrefAt + 1, kPdfTemplate.size()>;

}  // namespace

void render_label_document(std::string& out, const Ean13Number& number, const BarList& bars) {
    // The escaped caption first: it sets the stream length that comes before it.
    std::string caption;
    caption.reserve(96);
    caption += "( ISBN ";
    append_pdf_string_text(caption, number.isbn_text);
    caption += ") Tj -4 -60 Td (9   ";
    caption += number.left_group;
    caption += "   ";
    caption += number.right_group;
    caption += ") Tj 0 0 Td \nET\n";

    std::size_t stream_length = StreamStart::kSize + caption.size() + 1;
    for (std::size_t i = 0; i < bars.count; ++i) stream_length += bars.lines[i].size + 1u;

    // One pass into a buffer large enough for any label.
    out.resize(HeadLines::kSize + 32 + DictionaryEnd::kSize + stream_length + 1 + AfterStream::kSize +
               CrossReference::kSize + 24 + LastLines::kSize + sizeof(BarLine::text));
    char* const start = out.data();
    char* at = start;
    auto put = [&at](const char* bytes, std::size_t size) {
        std::memcpy(at, bytes, size);
        at += size;
    };
    auto put_number = [&at](std::size_t value) {
        at = std::to_chars(at, at + 24, value).ptr;
        *at++ = '\n';
    };

    put(HeadLines::kBytes.data(), HeadLines::kSize);
    put("<</Length", 9);
    at = put_number_text(at, static_cast<long>(stream_length));
    *at++ = '\n';
    put(DictionaryEnd::kBytes.data(), DictionaryEnd::kSize);
    put(StreamStart::kBytes.data(), StreamStart::kSize);
    put(caption.data(), caption.size());
    for (std::size_t i = 0; i < bars.count; ++i) {
        // A whole line's capacity at once (the buffer has room for it):
        // a fixed-size copy beats one sized for each line.
        std::memcpy(at, bars.lines[i].text.data(), sizeof bars.lines[i].text);
        at += bars.lines[i].size;
        *at++ = '\n';
    }
    *at++ = '\n';  // the last byte the stream length counts
    *at++ = '\n';
    put(AfterStream::kBytes.data(), AfterStream::kSize);
    const auto xref_at = static_cast<std::size_t>(at - start);  // the startxref line names this offset
    put(CrossReference::kBytes.data(), CrossReference::kSize);
    put_number(xref_at);
    put(LastLines::kBytes.data(), LastLines::kSize);
    out.resize(static_cast<std::size_t>(at - start));
}

void write_label_file(host::OutputFile& file, const Ean13Number& number, const BarList& bars) {
    std::string document;
    render_label_document(document, number, bars);
    file.write(document);
    file.finish();
}

}  // namespace label
