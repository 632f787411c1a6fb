#include "tests/support/label_checks.h"

#include <cstdio>
#include <regex>

namespace testing_support {
namespace {

// Reads a PDF literal string starting at `at` ("("); returns the position
// after its closing ")" or npos if it is not well formed.
std::size_t read_literal(const std::string& s, std::size_t at, std::string& text) {
    if (at >= s.size() || s[at] != '(') return std::string::npos;
    int depth = 1;
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            if (++i >= s.size()) return std::string::npos;
            const char e = s[i];
            if (e >= '0' && e <= '7') {
                int value = 0, digits = 0;
                while (digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7') value = value * 8 + (s[i++] - '0'), ++digits;
                --i;
                text += static_cast<char>(value);
            } else if (e == '(' || e == ')' || e == '\\') {
                text += e;
            } else {
                return std::string::npos;  // the writer uses no other escape
            }
        } else if (c == '(') {
            ++depth;
            text += c;
        } else if (c == ')') {
            if (--depth == 0) return i + 1;
            text += c;
        } else {
            text += c;
        }
    }
    return std::string::npos;
}

}  // namespace

LabelFacts check_label_document(const std::string& d) {
    LabelFacts facts;
    auto problem = [&](const std::string& what) { facts.problems += what + "; "; };

    if (d.find('\r') != std::string::npos) problem("CR byte");
    if (d.size() < 6 || d.compare(d.size() - 6, 6, "%%EOF\n") != 0) problem("does not end with %%EOF and LF");
    if (d.rfind("%PDF-1.4\n", 0) != 0) problem("no PDF header");

    const std::size_t length_at = d.find("\n<</Length ");
    const std::size_t data_at = d.find("\nstream\n");
    const std::size_t end_at = d.find("\nendstream\n");
    if (length_at == std::string::npos || data_at == std::string::npos || end_at == std::string::npos) {
        problem("no stream");
        return facts;
    }
    facts.stream_length = std::stol(d.substr(length_at + 11));
    if (facts.stream_length != static_cast<long>(end_at - (data_at + 8))) problem("/Length is not the stream's size");

    const std::size_t xref_at = d.find("\nxref\n");
    const std::size_t startxref_at = d.rfind("\nstartxref\n");
    if (xref_at == std::string::npos || startxref_at == std::string::npos) {
        problem("no xref");
        return facts;
    }
    facts.startxref = std::stol(d.substr(startxref_at + 11));
    if (facts.startxref != static_cast<long>(xref_at + 1)) problem("startxref is not the offset of xref");
    for (int object = 1; object <= 7; ++object) {
        const std::size_t entry = xref_at + 6 + 4 + static_cast<std::size_t>(object) * 20;
        const std::size_t offset = std::stoul(d.substr(entry, 10));
        const std::string header = std::to_string(object) + " 0 obj\n";
        if (d.compare(offset, header.size(), header) != 0) problem("xref entry " + std::to_string(object));
    }

    const std::string tm_line = "1 0 0 1 11 75 Tm /F1 10 Tf .5 Tc\n";
    const std::size_t caption_at = d.find(tm_line);
    if (caption_at == std::string::npos) {
        problem("no caption");
        return facts;
    }
    const std::size_t caption_start = caption_at + tm_line.size();
    facts.caption = d.substr(caption_start, d.find('\n', caption_start) - caption_start);
    // A long caption is set in a smaller font, and the digit line in the
    // template's 10 points again.
    static const std::regex smaller(R"(^/F1 [1-9](\.[1-9])? Tf )");
    std::smatch font;
    const bool resized = std::regex_search(facts.caption, font, smaller);
    const std::size_t text_at = resized ? static_cast<std::size_t>(font.length(0)) : 0;
    const std::size_t after = read_literal(facts.caption, text_at, facts.caption_text);
    static const std::regex rest(R"( Tj -4 -60 Td \(9   [0-9]{6}   [0-9]{6}\) Tj 0 0 Td )");
    static const std::regex resized_rest(R"( Tj /F1 10 Tf -4 -60 Td \(9   [0-9]{6}   [0-9]{6}\) Tj 0 0 Td )");
    if (after == std::string::npos || !std::regex_match(facts.caption.substr(after), resized ? resized_rest : rest))
        problem("caption is not well formed");
    return facts;
}

}  // namespace testing_support
