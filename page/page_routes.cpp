// The page's requests sent to their answers (page/page_answers.h) by
// method and path, with the fields of the page's forms: URL-encoded, or
// the multipart upload of a list file.
#include <string_view>
#include <utility>

#include "page/page_answers.h"

namespace driver {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A form's name or value: "+" a blank, %XX its byte; a "%" of no two hex
// digits stays as it is.
std::string form_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// An URL-encoded form's fields, every one in the order sent (a name sent
// twice is kept twice).
PageFields url_encoded_fields(std::string_view body) {
    PageFields fields;
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        body.remove_prefix(std::min(end + 1, body.size()));
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            fields.emplace(form_text(pair), "");
        } else {
            fields.emplace(form_text(pair.substr(0, equals)), form_text(pair.substr(equals + 1)));
        }
    }
    return fields;
}

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The value of `name` among a header's ";"-separated parameters, unquoted
// ("" where there is none).
std::string parameter(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const std::size_t end = std::min(header.find(';'), header.size());
        std::string_view part = header.substr(0, end);
        header.remove_prefix(std::min(end + 1, header.size()));
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos || !same_letters(part.substr(0, equals), name)) continue;
        std::string_view value = part.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return "";
}

// A multipart form (RFC 7578): its parts without a file name as fields, and
// the bytes of the part named "list", the file dropped on the page.
struct Upload {
    PageFields fields;
    std::string list;
};

Upload multipart_upload(std::string_view body, const std::string& boundary) {
    Upload upload;
    if (boundary.empty()) return upload;
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") break;  // the closing delimiter
        const std::size_t head = body.find("\r\n", at);
        const std::size_t head_end = body.find("\r\n\r\n", at);
        if (head == std::string_view::npos || head_end == std::string_view::npos) break;
        const std::size_t content = head_end + 4;
        const std::size_t next = body.find("\r\n" + delimiter, content);
        if (next == std::string_view::npos) break;
        std::string name, file_name;
        bool has_file_name = false;
        for (std::size_t line = head + 2; line < head_end + 2;) {
            const std::size_t line_end = body.find("\r\n", line);
            const std::string_view header = body.substr(line, line_end - line);
            line = line_end + 2;
            const std::size_t colon = header.find(':');
            if (colon == std::string_view::npos || !same_letters(header.substr(0, colon), "content-disposition"))
                continue;
            name = parameter(header.substr(colon + 1), "name");
            file_name = parameter(header.substr(colon + 1), "filename");
            has_file_name = header.find("filename=") != std::string_view::npos;
        }
        std::string bytes(body.substr(content, next - content));
        if (name == "list") upload.list = bytes;
        if (!has_file_name || file_name.empty()) upload.fields.emplace(std::move(name), std::move(bytes));
        at = next + 2;
    }
    return upload;
}

// The media type without its parameters, in small letters.
std::string media_type(std::string_view content_type) {
    std::string type(content_type.substr(0, content_type.find(';')));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    for (char& c : type)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return type;
}

}  // namespace

PageAnswer answer_request(const PageRequest& request, const PageHost& host) {
    if (request.method == "GET") {
        if (request.path == "/api/templates") return answer_templates(host);
        if (request.path == "/api/printers") return answer_printers(host);
        return PageAnswer{404, "", "", ""};
    }
    const bool multipart = media_type(request.content_type) == "multipart/form-data";
    Upload form = multipart ? multipart_upload(request.body, parameter(request.content_type, "boundary"))
                            : Upload{url_encoded_fields(request.body), ""};
    if (request.path == "/api/list") return answer_list(form.fields, form.list, host);
    const std::pair<std::string_view, PageAnswer (*)(const PageFields&, const PageHost&)> posts[] = {
        {"/api/rows", answer_rows},       {"/api/summary", answer_summary}, {"/api/sheet", answer_sheet},
        {"/api/preview", answer_preview}, {"/api/cover", answer_cover},     {"/api/print", answer_print},
    };
    for (const auto& [path, answer] : posts)
        if (request.path == path) return answer(form.fields, host);
    return PageAnswer{404, "", "", ""};
}

}  // namespace driver
