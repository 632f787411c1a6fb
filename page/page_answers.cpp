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
#include "page/page_words.h"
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

// The rows the sheet's run takes: every one judged taken, with its quantity.
std::vector<PageRow> engine_rows(const std::vector<PageListRow>& rows) {
    std::vector<PageRow> out;
    out.reserve(rows.size());
    for (const PageListRow& row : rows)
        out.push_back(PageRow{row.text, text::parse_quantity(row.quantity).value_or(1)});
    return out;
}

PageSheet engine_sheet(const PageAsk& ask) {
    PageSheet sheet = ask.settings;
    sheet.rows = engine_rows(ask.rows);
    return sheet;
}

// The sheet's checks on one row, in the sheet's order (cli/sheet_mode.cpp
// makes the same): the jobs' judge_row takes this one's place once both
// front doors call it.
RowVerdict page_judge_row(const RowRules& rules, const SheetRow& row) {
    RowVerdict verdict;
    verdict.place = row.isbn_place;
    verdict.text = row.fields.isbn;
    const std::string& text = row.fields.isbn;
    const auto refuse = [&](RowVerdictKind kind) {
        verdict.kind = kind;
        return verdict;
    };
    if (!row.row.faults.empty() && !row.row.faults.front().empty()) return refuse(RowVerdictKind::kDamagedCell);
    if (const std::string damage = number_damage_report(text); !damage.empty()) {
        if (damage.ends_with(kScientificNumber)) return refuse(RowVerdictKind::kScientificNotation);
        verdict.detail = "0" + text;
        verdict.number = label::make_ean13_number(verdict.detail);
        return refuse(RowVerdictKind::kLostLeadingZero);
    }
    const label::SplitText split = label::split_add_on(text);
    const bool isbn_text = is_sheet_isbn_text(split.number);
    if (const label::SplitText misfit = label::misfit_add_on(text);
        !misfit.add_on.empty() && !isbn_text && is_sheet_isbn_text(misfit.number)) {
        verdict.detail = std::string(misfit.add_on);
        return refuse(RowVerdictKind::kBadAddOn);
    }
    if (!isbn_text) return refuse(RowVerdictKind::kNotAnIsbn);
    const std::optional<int> quantity = text::parse_quantity(row.fields.quantity);
    if (!quantity) {
        verdict.place = row.quantity_place;
        verdict.text = row.fields.quantity;
        return refuse(RowVerdictKind::kBadQuantity);
    }
    label::Ean13Number number = label::make_ean13_number(split.number);
    number.add_on = std::string(split.add_on);
    verdict.number = number;
    if (!number.valid && !rules.allow_invalid) return refuse(RowVerdictKind::kNotValid);
    verdict.warned = !number.valid;
    if ((number.add_on.size() == 2 && !rules.two_digit_add_ons) || (number.add_on.size() == 5 && !rules.five_digit_add_ons))
        return refuse(RowVerdictKind::kNoRoomForAddOn);
    verdict.labels = *quantity * rules.copies;
    return refuse(number.valid ? RowVerdictKind::kTaken : RowVerdictKind::kTakenNotValid);
}

// Each row's verdict, in order.
std::vector<RowVerdict> verdicts_of(const PageAsk& ask, const PageHost& host) {
    const RowRules rules = page_row_rules(ask.settings, host.catalogue);
    std::vector<RowVerdict> verdicts;
    verdicts.reserve(ask.rows.size());
    for (std::size_t i = 0; i < ask.rows.size(); ++i)
        verdicts.push_back(page_judge_row(rules, page_sheet_row(ask.rows[i], i)));
    return verdicts;
}

// Why the sheet of these rows is refused, a line a refused row (its place
// first where a file held it), as the command line refuses a list with a
// bad line; none where every row is taken.
std::vector<std::string> refused_rows(const PageAsk& ask, const PageHost& host) {
    std::vector<std::string> lines;
    for (const RowVerdict& verdict : verdicts_of(ask, host)) {
        if (is_taken(verdict.kind)) continue;
        const std::string place = page_place(verdict.place);
        lines.push_back(place.empty() ? page_refusal(verdict) : place + ": " + page_refusal(verdict));
    }
    return lines;
}

// The caption as it prints, where the row makes a number of its own.
std::string caption_of(const RowVerdict& verdict) {
    if (!verdict.number || verdict.kind == RowVerdictKind::kLostLeadingZero) return "";
    std::string caption = std::string(verdict.number->kind->word) + " " + verdict.number->caption_text;
    if (!verdict.number->add_on.empty()) (caption += " ") += verdict.number->add_on;
    return caption;
}

}  // namespace

RowRules page_row_rules(const PageSheet& settings, const label::TemplateCatalogue* catalogue) {
    std::optional<label::SheetTemplate> sheet = label::sheet_template(settings.sheet);
    if (!sheet && catalogue != nullptr)
        if (const label::TemplateEntry* entry = catalogue->find(settings.sheet); entry != nullptr) sheet = entry->sheet;
    RowRules rules;
    rules.allow_invalid = settings.allow_invalid;
    rules.copies = settings.copies;
    // The room for add-ons is the sheet run's to tell until the jobs' row_rules.
    static_cast<void>(sheet);
    return rules;
}

SheetRow page_sheet_row(const PageListRow& row, std::uint64_t index) {
    SheetRow out;
    out.row.fields = {row.text, row.quantity};
    for (std::string& field : out.row.fields) text::make_field(field);
    out.fields = text::ListFields{out.row.fields[0], out.row.fields[1], true};
    out.isbn_place = RowPlace{RowPlace::Source::kPageRow, index, 0};
    out.quantity_place = RowPlace{RowPlace::Source::kPageRow, index, 1};
    if (row.line == 0) return out;
    using Source = RowPlace::Source;
    const Source source = row.column == 0 ? Source::kListLine : Source::kWorkbookCell;
    const std::size_t isbn_column = row.column == 0 ? 0 : row.column - 1;
    const std::size_t quantity_column = row.quantity_column == 0 ? isbn_column : row.quantity_column - 1;
    out.isbn_place = RowPlace{source, row.line, isbn_column};
    out.quantity_place = RowPlace{source, row.line, quantity_column};
    out.row.line = row.line;
    if (row.scientific) {
        // The reader's fault, on the ISBN's field as the file held it.
        out.row.faults.resize(out.row.fields.size());
        out.row.faults.front() = "scientific";
    }
    return out;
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
            if (list.workbook()) {
                out["column"] = columns.isbn + 1;
                if (columns.quantity) out["quantity_column"] = *columns.quantity + 1;
            }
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

PageAnswer answer_rows(const PageAsk& ask, const PageHost& host) {
    Json out = Json::array();
    for (const RowVerdict& verdict : verdicts_of(ask, host)) {
        out.push_back({{"caption", caption_of(verdict)},
                       {"verdict", page_verdict_name(verdict.kind)},
                       {"refusal", page_refusal(verdict)},
                       {"warned", verdict.warned},
                       {"place", page_place(verdict.place)}});
    }
    return json(out);
}

PageAnswer answer_summary(const PageAsk& ask, const PageHost& host) {
    if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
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
    if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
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
    const std::vector<RowVerdict> verdicts = verdicts_of(ask, host);
    for (std::size_t i = 0; i < ask.rows.size(); ++i)
        if (is_taken(verdicts[i].kind)) taken.push_back(ask.rows[i]);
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
        if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
            return json({{"status", kListCut}, {"lines", lines_json(refused)}});
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed, &print);
    }
    return json({{"status", run.status}, {"lines", lines_json(run.lines)}});
}

}  // namespace driver
