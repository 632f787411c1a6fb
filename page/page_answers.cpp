#include "page/page_answers.h"

#include <charconv>

#include "page/page_jobs.h"
#include "page/page_preview.h"
#include "document/sheet_template.h"
#include "host/mutex.h"
#include "text/number_text.h"

namespace driver {
namespace {

// The runs share the process's memory reserve and the host's installed data
// (read from these threads while the run's own only waits for a stop): one at a time.
host::Mutex g_runs;

std::string field(const PageFields& fields, const std::string& name, std::string fallback = "") {
    const auto found = fields.find(name);
    return found == fields.end() ? fallback : found->second;
}

int whole_number(const std::string& text, int fallback) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

double decimal_number(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The controls and rows of the page's request. Values out of range go to
// the run as given: the options refuse them with their own line.
PageSheet sheet_of(const PageFields& fields) {
    PageSheet request;
    request.sheet = field(fields, "sheet", request.sheet);
    request.start = whole_number(field(fields, "start"), 1);
    request.copies = whole_number(field(fields, "copies"), 1);
    request.marks.outline = field(fields, "outline") == "1";
    request.marks.shift_right = decimal_number(field(fields, "shift_right"));
    request.marks.shift_down = decimal_number(field(fields, "shift_down"));
    request.allow_invalid = field(fields, "allow_invalid") == "1";
    request.printer = field(fields, "printer");
    const auto [isbn, isbn_end] = fields.equal_range("isbn");
    auto qty = fields.equal_range("qty").first;
    const auto qty_end = fields.equal_range("qty").second;
    for (auto row = isbn; row != isbn_end; ++row) {
        int quantity = 1;
        if (qty != qty_end) quantity = whole_number((qty++)->second, 1);
        request.rows.push_back(PageRow{row->second, quantity});
    }
    return request;
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            (out += '\\') += c;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string json_lines(const std::vector<std::string>& lines) {
    std::string out = "[";
    for (const std::string& line : lines) {
        if (out.size() > 1) out += ',';
        append_json_string(out, line);
    }
    return out + "]";
}

std::string json_number(double value) { return text::dimension_text(value, 4); }

PageAnswer json(std::string body, int status = 200) {
    return PageAnswer{status, "application/json; charset=utf-8", std::move(body), ""};
}

}  // namespace

PageAnswer answer_templates(const PageHost& host) {
    const label::TemplateCatalogue builtins;
    const label::TemplateCatalogue& catalogue = host.catalogue != nullptr ? *host.catalogue : builtins;
    std::string out = "[";
    for (const label::TemplateEntry& entry : catalogue.entries()) {
        if (entry.shape != label::LabelShape::kRectangle && entry.shape != label::LabelShape::kContinuous) continue;
        const label::SheetTemplate& sheet = entry.sheet;
        if (out.size() > 1) out += ',';
        // A database template is named by its maker and code, as --sheet takes it.
        out += "{\"name\":";
        append_json_string(out, entry.builtin ? sheet.name : entry.brand + " " + entry.part);
        out += ",\"brand\":";
        append_json_string(out, entry.brand);
        out += ",\"codes\":" + json_lines(sheet.codes) + ",\"description\":";
        append_json_string(out, entry.description);
        out += ",\"paper\":";
        append_json_string(out, sheet.paper);
        out += ",\"cells\":" + std::to_string(sheet.cells()) + ",\"width\":" + json_number(sheet.label_width) +
               ",\"height\":" + json_number(sheet.label_height) + "}";
    }
    return json(out + "]");
}

PageAnswer answer_printers(const PageHost& host) {
    PrinterSettings settings;
    {
        host::MutexLock lock(g_runs);
        settings = page_saved_printers(host.installed);
    }
    std::vector<std::string> names;
    for (const auto& [name, correction] : settings.printers) names.push_back(name);
    std::string out = "{\"default\":";
    append_json_string(out, settings.default_printer);
    out += ",\"printers\":" + json_lines(names);
    // The system's own printers, where its host lists them (Windows'), to print on.
    if (const std::vector<std::string> system = host.printers != nullptr ? host.printers->names()
                                                                          : std::vector<std::string>{};
        !system.empty())
        out += ",\"system\":" + json_lines(system);
    return json(out + "}");
}

PageAnswer answer_print(const PageFields& fields, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    if (host.installed == nullptr) return json("{\"lines\":[]}", 422);
    const PagePrint print{field(fields, "print_to"), host.installed, host.printers};
    host::MutexLock lock(g_runs);
    PageRun run;
    if (field(fields, "what") == "cover") {
        if (request.rows.empty()) return json("{\"lines\":[]}", 422);
        run = page_cover_run(request.rows.front().text, whole_number(field(fields, "size"), 100),
                             label::CoverFormat::kPdf, request.allow_invalid, host.installed, &print);
    } else {
        run = page_sheet_run(request, host.installed, &print);
    }
    return json("{\"status\":" + std::to_string(run.status) + ",\"lines\":" + json_lines(run.lines) + "}");
}

PageAnswer answer_rows(const PageFields& fields, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    std::string out = "[";
    host::MutexLock lock(g_runs);
    for (const PageRow& row : request.rows) {
        const RowVerdict verdict = page_row_verdict(request, row.text, host.installed);
        if (out.size() > 1) out += ',';
        out += "{\"caption\":";
        append_json_string(out, verdict.caption);
        out += ",\"refusal\":";
        append_json_string(out, verdict.refusal);
        out += std::string(",\"warned\":") + (verdict.warned ? "true" : "false") + "}";
    }
    return json(out + "]");
}

PageAnswer answer_list(const PageFields& fields, const std::string& file_bytes, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    host::MutexLock lock(g_runs);
    const PageList list = page_list_of_file(request, file_bytes, host.installed);
    std::string out = "{\"rows\":[";
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        if (i > 0) out += ',';
        out += "{\"text\":";
        append_json_string(out, list.rows[i].text);
        out += ",\"qty\":" + std::to_string(list.rows[i].quantity) + "}";
    }
    return json(out + "],\"lines\":" + json_lines(list.lines) + "}");
}

PageAnswer answer_summary(const PageFields& fields, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    host::MutexLock lock(g_runs);
    const PageRun run = page_sheet_run(request, host.installed);
    return json("{\"status\":" + std::to_string(run.status) + ",\"pages\":" +
                std::to_string(sheet_document_pages(run.document)) + ",\"lines\":" + json_lines(run.lines) + "}");
}

PageAnswer answer_sheet(const PageFields& fields, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    host::MutexLock lock(g_runs);
    PageRun run = page_sheet_run(request, host.installed);
    if (run.document.empty()) return json("{\"lines\":" + json_lines(run.lines) + "}", 422);
    return PageAnswer{200, "application/pdf", std::move(run.document), "etiquetas.pdf"};
}

PageAnswer answer_preview(const PageFields& fields, const PageHost& host) {
    PageSheet request = sheet_of(fields);
    if (host.font == nullptr) return json("{}", 422);
    {
        host::MutexLock lock(g_runs);
        request.marks = page_marks(request, host.installed);
    }
    std::string png = first_page_png(request, *host.font, host.catalogue);
    if (png.empty()) return json("{}", 422);
    return PageAnswer{200, "image/png", std::move(png), ""};
}

PageAnswer answer_cover(const PageFields& fields, const PageHost& host) {
    const PageSheet request = sheet_of(fields);
    const std::string name = field(fields, "format", "pdf");
    label::CoverFormat format = label::CoverFormat::kPdf;
    for (const label::CoverFormat each :
         {label::CoverFormat::kPdf, label::CoverFormat::kSvg, label::CoverFormat::kEps, label::CoverFormat::kPng})
        if (name == label::cover_format_name(each)) format = each;
    if (request.rows.empty()) return json("{\"lines\":[]}", 422);
    host::MutexLock lock(g_runs);
    PageRun run = page_cover_run(request.rows.front().text, whole_number(field(fields, "size"), 100), format,
                                 request.allow_invalid, host.installed);
    if (run.document.empty()) return json("{\"lines\":" + json_lines(run.lines) + "}", 422);
    static constexpr std::string_view kTypes[] = {"application/pdf", "image/svg+xml", "application/postscript", "image/png"};
    return PageAnswer{200, std::string(kTypes[static_cast<int>(format)]), std::move(run.document),
                      "portada." + std::string(label::cover_format_name(format))};
}

}  // namespace driver
