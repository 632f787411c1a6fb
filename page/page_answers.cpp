#include "page/page_answers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "cli/console_texts.h"
#include "cli/list_advice.h"
#include "cli/not_valid_report.h"
#include "cli/run.h"
#include "document/sheet_template.h"
#include "host/memory_files.h"
#include "host/mutex.h"
#include "jobs/sheet_list.h"
#include "jobs/workbook_list.h"
#include "number/ean13_number.h"
#include "page/page_preview.h"
#include "symbol/add_on.h"
#include "text/list_fields.h"
#include "text/shown_text.h"
#include "workbook/workbook_problem.h"
#include "workbook/sheet_rows.h"

namespace driver {
namespace {

using Json = nlohmann::json;

// The runs share the process's memory reserve and the host's installed data
// (read from these threads while the run's own only waits for a stop): one at a time.
host::Mutex g_runs;

// Valid UTF-8 whatever the texts hold: a byte that is not is U+FFFD.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

PageAnswer json(const Json& value, int status = 200) {
    return PageAnswer{status, "application/json; charset=utf-8", dumped(value), ""};
}

Json lines_json(const std::vector<std::string>& lines) {
    Json out = Json::array();
    for (const std::string& line : lines) out.push_back(line);
    return out;
}

// The page's words for a number the sheet refuses as no valid one: the
// checkbox that takes it, named as the page names it.
constexpr std::string_view kAllowOnPage =
    ": corríjalo, o marque «Aceptar, con aviso, números con el control erróneo» si de verdad quiere esa etiqueta";

// Where a row came from, in the page's words ("línea 4", "fila 4, columna
// B"); "" for a row typed or scanned.
std::string place_of(const PageListRow& row) {
    if (row.line == 0) return "";
    if (row.column == 0) return std::string(kSheetLine) + text::decimal_text(row.line);
    return std::string(kSheetRow) + text::decimal_text(row.line) + std::string(kSheetColumn) +
           workbook::column_name(row.column - 1);
}

// The rows the sheet's run takes: every one judged taken, with its quantity.
std::vector<PageRow> engine_rows(const std::vector<PageListRow>& rows) {
    std::vector<PageRow> out;
    out.reserve(rows.size());
    for (const PageListRow& row : rows)
        out.push_back(PageRow{row.text, text::parse_quantity(row.quantity).value_or(1)});
    return out;
}

// Why the sheet of these rows is refused, a line a refused row (its place
// first where it came from a file), as the command line refuses a list with
// a bad line; none where every row is taken.
std::vector<std::string> refused_rows(const PageAsk& ask) {
    std::vector<std::string> lines;
    for (const PageListRow& row : ask.rows) {
        const PageVerdict verdict = page_verdict(row, ask.settings.allow_invalid);
        if (verdict.refusal.empty()) continue;
        const std::string place = place_of(row);
        lines.push_back(place.empty() ? verdict.refusal : place + ": " + verdict.refusal);
    }
    return lines;
}

PageSheet engine_sheet(const PageAsk& ask) {
    PageSheet sheet = ask.settings;
    sheet.rows = engine_rows(ask.rows);
    return sheet;
}

}  // namespace

PageVerdict page_verdict(const PageListRow& row, bool allow_invalid) {
    PageVerdict verdict;
    const std::string& text = row.text;
    const label::SplitText split = label::split_add_on(text);
    const bool isbn_text = is_sheet_isbn_text(split.number);
    if (isbn_text) {
        const label::Ean13Number number = label::make_ean13_number(split.number);
        verdict.caption = std::string(number.kind->word) + " " + number.caption_text;
        if (!split.add_on.empty()) (verdict.caption += " ") += split.add_on;
    }
    // The sheet's checks, in the sheet's order.
    auto refuse = [&](std::string kind, std::string words) {
        verdict.kind = std::move(kind);
        verdict.refusal = std::move(words);
        return verdict;
    };
    if (row.scientific) return refuse("scientific", text::shown_text(text) + std::string(kScientificNumber));
    if (std::string damage = number_damage_report(text); !damage.empty()) {
        std::string kind = damage.ends_with(kScientificNumber) ? "scientific" : "lost_zero";
        return refuse(std::move(kind), std::move(damage));
    }
    if (const label::SplitText misfit = label::misfit_add_on(text);
        !misfit.add_on.empty() && !isbn_text && is_sheet_isbn_text(misfit.number))
        return refuse("add_on", bad_add_on(misfit.add_on));
    if (!isbn_text) return refuse("not_isbn", std::string(kNotAnIsbn.substr(2)) + text::shown_text(text));
    if (!text::parse_quantity(row.quantity))
        return refuse("quantity", std::string(kBadQuantity.view().substr(2)) + text::shown_text(row.quantity));
    label::Ean13Number number = label::make_ean13_number(split.number);
    if (!number.valid && !allow_invalid)
        return refuse("invalid", not_valid_report(text::shown_text(text), number) + std::string(kAllowOnPage));
    verdict.kind = number.valid ? "taken" : "warned";
    return verdict;
}

PageAnswer answer_templates(const PageHost& host) {
    const label::TemplateCatalogue builtins;
    const label::TemplateCatalogue& catalogue = host.catalogue != nullptr ? *host.catalogue : builtins;
    Json out = Json::array();
    for (const label::TemplateEntry& entry : catalogue.entries()) {
        if (entry.shape != label::LabelShape::kRectangle && entry.shape != label::LabelShape::kContinuous) continue;
        const label::SheetTemplate& sheet = entry.sheet;
        // A database template is named by its maker and code, as --sheet takes it.
        out.push_back({{"name", entry.builtin ? sheet.name : entry.brand + " " + entry.part},
                       {"brand", entry.brand},
                       {"codes", lines_json(sheet.codes)},
                       {"description", entry.description},
                       {"paper", sheet.paper},
                       {"cells", sheet.cells()},
                       {"width", sheet.label_width},
                       {"height", sheet.label_height}});
    }
    return json(out);
}

PageAnswer answer_printers(const PageHost& host) {
    PrinterSettings settings;
    {
        host::MutexLock lock(g_runs);
        settings = page_saved_printers(host.installed);
    }
    Json names = Json::array();
    for (const auto& [name, correction] : settings.printers) names.push_back(name);
    return json({{"default", settings.default_printer}, {"printers", names}});
}

PageAnswer answer_list(const std::string& file_bytes, const PageHost&) {
    Json rows = Json::array();
    host::LineConsole said;  // the header the reader chose
    try {
        host::MemoryInputFile file(file_bytes);
        SheetListFile list_rows(file, "");
        SheetList list(list_rows.rows(), list_rows.is_workbook());
        while (const std::optional<SheetList::Line> line = list.next(said)) {
            const text::ListColumns& columns = list.columns();
            const text::ListRow& row = line->row;
            Json out = {{"text", line->fields.isbn}, {"quantity", line->fields.quantity}, {"line", row.line}};
            if (list.workbook()) out["column"] = columns.isbn + 1;
            if (columns.isbn < row.faults.size() && !row.faults[columns.isbn].empty()) out["scientific"] = true;
            // A one-column export with decimal commas: "9,78848E+12" split at its comma.
            if (!list.workbook() && columns.isbn == 0 && row.fields.size() == 2)
                if (const std::string joined = row.fields[0] + "," + row.fields[1]; !number_damage_report(joined).empty())
                    out["text"] = joined;
            rows.push_back(std::move(out));
        }
        if (const std::optional<std::string>& header = list.unknown_header())
            said.lines.push_back(*header + unknown_header_report());
    } catch (const workbook::WorkbookProblem& problem) {
        said.lines.push_back(workbook_problem_text(problem, ""));
    }
    return json({{"rows", std::move(rows)}, {"lines", lines_json(said.lines)}});
}

PageAnswer answer_rows(const PageAsk& ask, const PageHost&) {
    Json out = Json::array();
    for (const PageListRow& row : ask.rows) {
        const PageVerdict verdict = page_verdict(row, ask.settings.allow_invalid);
        out.push_back({{"caption", verdict.caption},
                       {"verdict", verdict.kind},
                       {"refusal", verdict.refusal},
                       {"warned", verdict.kind == "warned"}});
    }
    return json(out);
}

PageAnswer answer_summary(const PageAsk& ask, const PageHost& host) {
    if (std::vector<std::string> refused = refused_rows(ask); !refused.empty())
        return json({{"status", kListCut}, {"pages", 0}, {"labels", 0}, {"lines", lines_json(refused)}});
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed);
    }
    const int pages = run.document.empty() ? 0 : sheet_document_pages(run.document);
    long labels = 0;
    if (pages > 0)
        for (const PageListRow& row : ask.rows)
            labels += static_cast<long>(text::parse_quantity(row.quantity).value_or(1)) * ask.settings.copies;
    return json({{"status", run.status}, {"pages", pages}, {"labels", labels}, {"lines", lines_json(run.lines)}});
}

PageAnswer answer_sheet(const PageAsk& ask, const PageHost& host) {
    if (std::vector<std::string> refused = refused_rows(ask); !refused.empty())
        return json({{"lines", lines_json(refused)}}, 422);
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed);
    }
    if (run.document.empty()) return json({{"lines", lines_json(run.lines)}}, 422);
    return PageAnswer{200, "application/pdf", std::move(run.document), "etiquetas.pdf"};
}

PageAnswer answer_preview(const PageAsk& ask, const PageHost& host) {
    if (host.font == nullptr) return json(Json::object(), 422);
    PageSheet request = ask.settings;
    std::vector<PageListRow> taken;
    for (const PageListRow& row : ask.rows)
        if (page_verdict(row, request.allow_invalid).refusal.empty()) taken.push_back(row);
    request.rows = engine_rows(taken);
    {
        host::MutexLock lock(g_runs);
        request.marks = page_marks(request, host.installed);
    }
    std::string png = first_page_png(request, *host.font, host.catalogue);
    if (png.empty()) return json(Json::object(), 422);
    return PageAnswer{200, "image/png", std::move(png), ""};
}

PageAnswer answer_cover(const PageAsk& ask, const PageHost& host) {
    label::CoverFormat format = label::CoverFormat::kPdf;
    for (const label::CoverFormat each :
         {label::CoverFormat::kPdf, label::CoverFormat::kSvg, label::CoverFormat::kEps, label::CoverFormat::kPng})
        if (ask.format == label::cover_format_name(each)) format = each;
    if (ask.rows.empty()) return json({{"lines", Json::array()}}, 422);
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_cover_run(ask.rows.front().text, ask.size, format, ask.settings.allow_invalid, host.installed);
    }
    if (run.document.empty()) return json({{"lines", lines_json(run.lines)}}, 422);
    static constexpr std::string_view kTypes[] = {"application/pdf", "image/svg+xml", "application/postscript", "image/png"};
    return PageAnswer{200, std::string(kTypes[static_cast<int>(format)]), std::move(run.document),
                      "portada." + std::string(label::cover_format_name(format))};
}

PageAnswer answer_print(const PageAsk& ask, const PageHost& host) {
    if (host.installed == nullptr) return json({{"lines", Json::array()}}, 422);
    const PagePrint print{ask.print_to, host.installed, host.printers};
    PageRun run;
    if (ask.what == "cover") {
        if (ask.rows.empty()) return json({{"lines", Json::array()}}, 422);
        host::MutexLock lock(g_runs);
        run = page_cover_run(ask.rows.front().text, ask.size, label::CoverFormat::kPdf, ask.settings.allow_invalid,
                             host.installed, &print);
    } else {
        if (std::vector<std::string> refused = refused_rows(ask); !refused.empty())
            return json({{"status", kListCut}, {"lines", lines_json(refused)}});
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed, &print);
    }
    return json({{"status", run.status}, {"lines", lines_json(run.lines)}});
}

}  // namespace driver
