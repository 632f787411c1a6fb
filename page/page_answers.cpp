/*
 * Answers what the page asks, one function a question, from the rows and settings of a PageAsk and
 * the PageHost's data. Rows are judged by verdicts_of; the answers that make or print a sheet stop
 * at refused_rows before any run starts, while the preview only leaves the refused rows out. What
 * passes goes through engine_sheet to a run under g_runs, which is held for the run and not while
 * the rows are judged. A run's result goes back either as its document or as JSON with its lines,
 * and an answer that should hold a document but has none is a 422.
 */
#include "page/page_answers.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "host/memory_files.h"
#include "host/mutex.h"
#include "jobs/number_damage.h"
#include "jobs/sheet_job.h"
#include "jobs/sheet_values.h"
#include "number/ean13_number.h"
#include "page/page_preview.h"
#include "page/page_words.h"
#include "symbol/add_on.h"
#include "text/list_fields.h"
#include "text/price_text.h"
#include "workbook/workbook_problem.h"

namespace driver {
namespace {

using Json = nlohmann::json;

// The runs share the process's memory reserve and the host's installed data
// (read from these threads while the run's own only waits for a stop): one at a time.
host::Mutex g_runs;

// Valid UTF-8 whatever the texts hold: a byte that is not is U+FFFD.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The last member, the file name in the answers that hand over a document to keep, stays empty for
// JSON.
PageAnswer json(const Json& value, int status = 200) {
    return PageAnswer{status, "application/json; charset=utf-8", dumped(value), ""};
}

// Starts from an explicit array, since a default Json is null: no lines must reach the page as []
// and not as null.
Json lines_json(const std::vector<std::string>& lines) {
    Json out = Json::array();
    for (const std::string& line : lines) out.push_back(line);
    return out;
}

// The kind as the page's answers name it (the wire format).
std::string_view verdict_name(RowVerdictKind kind) {
    // No default case, so that a compiler that warns of unhandled enumerators points here when a
    // kind is added; the return below serves only a value that no case names.
    switch (kind) {
    case RowVerdictKind::kTaken: return "taken";
    case RowVerdictKind::kTakenNotValid: return "warned";
    case RowVerdictKind::kDamagedCell: return "damaged_cell";
    case RowVerdictKind::kScientificNotation: return "scientific";
    case RowVerdictKind::kLostLeadingZero: return "lost_zero";
    case RowVerdictKind::kBadAddOn: return "add_on";
    case RowVerdictKind::kNotAnIsbn: return "not_isbn";
    case RowVerdictKind::kNotValid: return "invalid";
    case RowVerdictKind::kBadQuantity: return "quantity";
    case RowVerdictKind::kNoRoomForAddOn: return "no_room";
    case RowVerdictKind::kTooManyLabels: return "too_many";
    case RowVerdictKind::kUnknownHeader: return "unknown_header";
    }
    return "not_isbn";
}

// Where a file held a verdict's field ("línea 4", "fila 4, columna C");
// "" for a row of the page's own.
std::string file_place(const RowPlace& place) {
    return place.source == RowPlace::Source::kPageRow ? "" : page_place(place);
}

// The rows as the sheet job takes them from the page: each text with its
// quantity as typed.
std::vector<PageRow> engine_rows(const std::vector<PageListRow>& rows) {
    std::vector<PageRow> out;
    out.reserve(rows.size());
    for (const PageListRow& row : rows) out.push_back(PageRow{row.text, 1, row.quantity, row.fields});
    return out;
}

// Copies the settings and replaces only the rows, so the ask itself stays as it came.
PageSheet engine_sheet(const PageAsk& ask) {
    PageSheet sheet = ask.settings;
    sheet.rows = engine_rows(ask.rows);
    return sheet;
}

// Each row's verdict, in order.
std::vector<RowVerdict> verdicts_of(const PageAsk& ask, const PageHost& host) {
    // The rules are made once for all the rows. Verdict i belongs to ask.rows[i]: answer_rows and
    // answer_preview index the two lists together, so no row may be skipped here.
    const RowRules rules = page_row_rules(ask.settings, host.catalogue);
    std::vector<RowVerdict> verdicts;
    verdicts.reserve(ask.rows.size());
    for (std::size_t i = 0; i < ask.rows.size(); ++i) verdicts.push_back(judge_row(rules, page_sheet_row(ask.rows[i], i)));
    return verdicts;
}

// Why the sheet of these rows is refused, a line a refused row (its place
// first where a file held it), as the command line refuses a list with a
// bad line; none where every row is taken. A workbook's damaged cell is
// known to the page's rows alone, so the rows are judged here before the
// job is asked.
std::vector<std::string> refused_rows(const PageAsk& ask, const PageHost& host) {
    std::vector<std::string> lines;
    for (const RowVerdict& verdict : verdicts_of(ask, host)) {
        if (is_taken(verdict.kind)) continue;
        const std::string place = file_place(verdict.place);
        // A row from a file reads as "línea 4: " and the refusal; a row typed on the page has no
        // place and gets the refusal alone.
        lines.push_back(place.empty() ? page_refusal(verdict) : place + ": " + page_refusal(verdict));
    }
    return lines;
}

// The caption as it prints, where the text is one of the numbers.
std::string caption_of(const std::string& text) {
    // Works on a copy, because make_field changes its argument. The add-on is split off before the
    // number is tested and comes back after a space. For "9788420471839" the kind's word and the
    // hyphenated number give "ISBN 978-84-204-7183-9"; a text that is no number gives "", not an
    // error.
    std::string field = text;
    text::make_field(field);
    const label::SplitText split = label::split_add_on(field);
    if (!is_sheet_isbn_text(split.number)) return "";
    const label::Ean13Number number = label::make_ean13_number(split.number);
    std::string caption = std::string(number.kind->word) + " " + number.caption_text;
    if (!split.add_on.empty()) (caption += " ") += split.add_on;
    return caption;
}

}  // namespace

RowRules page_row_rules(const PageSheet& settings, const label::TemplateCatalogue* catalogue) {
    return PageRowJudge(settings, catalogue).rules();
}

// Turns a row the page holds back into the SheetRow the judge takes, with the place its file gave
// it. The page counts columns from 1 and uses 0 for "none", while RowPlace counts them from 0:
// column 3 and quantity column 4 become 2 and 3.
SheetRow page_sheet_row(const PageListRow& row, std::uint64_t index) {
    SheetRow out = page_row(index, row.text, row.quantity);
    if (row.line == 0) return out;
    using Source = RowPlace::Source;
    // Only a workbook's row has a column, so a column of 0 tells a text list's line. The test also
    // keeps the subtraction below from wrapping round, the index being unsigned.
    const Source source = row.column == 0 ? Source::kListLine : Source::kWorkbookCell;
    const std::size_t isbn_column = row.column == 0 ? 0 : row.column - 1;
    // Without a quantity column of its own, the quantity is placed at the ISBN's cell.
    const std::size_t quantity_column = row.quantity_column == 0 ? isbn_column : row.quantity_column - 1;
    out.isbn_place = RowPlace{source, row.line, isbn_column};
    out.quantity_place = RowPlace{source, row.line, quantity_column};
    out.row.line = row.line;
    if (row.scientific) {
        // The reader's fault on the ISBN's cell, as the file held it: its digits.
        out.row.faults.resize(isbn_column + 1);
        // Faults are kept by column, an empty one meaning none, as answer_list reads them. The
        // list is first made just long enough for the ISBN's column, and the entries before it
        // stay empty.
        out.row.faults[isbn_column] = out.fields.isbn;
    }
    return out;
}

namespace {

// The templates the page lists: those a sheet can be made on.
bool listed(const label::TemplateEntry& entry) {
    // answer_search and answer_templates both filter through this, so neither names a template
    // that the other leaves out for its shape.
    return entry.shape == label::LabelShape::kRectangle || entry.shape == label::LabelShape::kContinuous;
}

// A database template is named by its maker and code, as --sheet takes it.
std::string listed_name(const label::TemplateEntry& entry) {
    return entry.builtin ? entry.sheet.name : entry.brand + " " + entry.part;
}

}  // namespace

PageAnswer answer_search(const PageAsk& ask, const PageHost& host) {
    const label::TemplateCatalogue builtins;
    // Where the host has no catalogue, a default one stands in. It is a local declared before the
    // reference, which may be bound to it until the answer is made.
    const label::TemplateCatalogue& catalogue = host.catalogue != nullptr ? *host.catalogue : builtins;
    Json names = Json::array();
    for (const label::TemplateEntry* entry : catalogue.search(ask.search))
        if (listed(*entry)) names.push_back(listed_name(*entry));
    return json(names);
}

// Names come from listed_name, as in answer_search, so a template goes by the same name in both
// answers.
PageAnswer answer_templates(const PageHost& host) {
    const label::TemplateCatalogue builtins;
    const label::TemplateCatalogue& catalogue = host.catalogue != nullptr ? *host.catalogue : builtins;
    Json out = Json::array();
    for (const label::TemplateEntry& entry : catalogue.entries()) {
        if (!listed(entry)) continue;
        const label::SheetTemplate& sheet = entry.sheet;
        // A braced list of pairs that each start with a string becomes a JSON object, here one for
        // each template.
        out.push_back({{"name", listed_name(entry)},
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
        // Only the reading of the saved settings is locked. The settings are copied out, and the
        // host's printers are asked for afterwards, without holding up a run.
        host::MutexLock lock(g_runs);
        settings = page_saved_printers(host.installed);
    }
    Json names = Json::array();
    for (const auto& [name, correction] : settings.printers) names.push_back(name);
    // The printers there are (CUPS's destinations, Windows' printers), to print on.
    Json there = Json::array();
    // A host without a printer service gives an empty list here and "" as the system's default
    // below; the saved printers are still told.
    if (host.printers != nullptr)
        for (const std::string& name : host.printers->names()) there.push_back(name);
    // Each saved correction, for the printer chosen on the page.
    Json corrections = Json::object();
    // Keyed by the printer's name. The object is made explicitly above, so that no saved printer
    // gives {} and not null.
    for (const auto& [name, correction] : settings.printers)
        corrections[name] = {{"shift_right", correction.shift_right}, {"shift_down", correction.shift_down},
                             {"scale_right", correction.scale_right}, {"scale_down", correction.scale_down}};
    // Told apart from "default", which is the printer chosen in the saved settings.
    const std::string system_default = host.printers != nullptr ? host.printers->default_name() : "";
    return json({{"default", settings.default_printer}, {"printers", names}, {"installed", there},
                 {"system_default", system_default}, {"corrections", corrections}});
}

namespace {

// What the page shows of a list's columns (the wire format's "list"), told
// by its header or, without one, its first row.
struct ListColumnsShown {
    // These defaults are also what answer_list sends for a file that gave no row, so every key the
    // page reads must be here.
    Json list = {{"header", nullptr}, {"workbook", false}, {"isbn", 0}, {"quantity", nullptr},
                 {"columns", Json::array()}, {"title", nullptr}};
    // Counted from 0 and set only from a header; a list without one never has a title.
    std::optional<std::size_t> title;
    bool fields = false;  // a text line can come from a column: each row's fields go too
};

// Called once, with the first row in hand: where there is no header, that row's fields tell how
// many columns there are.
ListColumnsShown list_columns(const ListFileRows& list, const SheetRow& first) {
    ListColumnsShown shown;
    const bool workbook = list.is_workbook();
    const text::ListRow* header = list.header_row();
    // Without a header, a default ListColumns says where the ISBN and the quantity are.
    const text::ListColumns columns = list.header() != nullptr ? list.header()->columns : text::ListColumns{};
    shown.list["workbook"] = workbook;
    shown.list["isbn"] = columns.isbn;
    if (columns.quantity) shown.list["quantity"] = *columns.quantity;
    if (header != nullptr) shown.list["header"] = lines_json(header->fields);
    const std::vector<std::string>& names = header != nullptr ? header->fields : first.row.fields;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The ISBN and quantity columns are not offered as text lines. An empty optional equals no
        // index, so a list without a quantity column skips only the ISBN's.
        if (i == columns.isbn || i == columns.quantity) continue;
        // Without a header `names` holds the first row's values, which serve to count the columns
        // but must not be shown as their names.
        const std::string name = header != nullptr ? names[i] : "";
        // By number, as --with takes a header's column too: the same lines whatever the names.
        shown.list["columns"].push_back(
            {{"with", std::to_string(i + 1)},
             {"name", page_column_name(name, i, workbook, header != nullptr && text::is_price_name(name))}});
        // The first title column wins. Being after the `continue`, this never takes the ISBN or
        // quantity column for the title.
        if (header != nullptr && !shown.title && text::is_title_name(name)) shown.title = i;
    }
    if (shown.title) shown.list["title"] = *shown.title;
    // With no column left over, answer_list leaves the fields out of its rows.
    shown.fields = !shown.list["columns"].empty();
    return shown;
}

}  // namespace

// Reads a list's bytes into rows for the page without judging them. Each row carries its line and,
// for a workbook, its columns counted from 1, the form page_sheet_row turns back into places when
// the rows are judged.
PageAnswer answer_list(const std::string& file_bytes, const PageHost&) {
    Json rows = Json::array();
    std::vector<std::string> lines;  // the header the reader chose, a header naming no ISBN column
    std::optional<ListColumnsShown> columns;
    try {
        host::MemoryInputFile file(file_bytes);
        ListFileRows list(file, "");
        bool header_told = false;
        while (const std::optional<SheetRow> row = list.next()) {
            // The header is told once, ahead of the first row; the flag is set even where there is
            // none, so later rows do not ask again.
            if (!header_told && list.header() != nullptr) lines.push_back(page_header_line(*list.header()));
            header_told = true;
            if (!columns) columns = list_columns(list, *row);
            const RowPlace& place = row->isbn_place;
            Json out = {{"text", row->fields.isbn}, {"quantity", row->fields.quantity}, {"line", place.line}};
            // A text line gets no "column" at all, which is what sets it apart from a workbook's
            // cell.
            if (place.source == RowPlace::Source::kWorkbookCell) {
                out["column"] = place.column + 1;
                out["quantity_column"] = row->quantity_place.column + 1;
            }
            // The faults may be fewer than the columns, hence the bound before the index. The key
            // is sent only when true.
            if (place.column < row->row.faults.size() && !row->row.faults[place.column].empty()) out["scientific"] = true;
            // A one-column export with decimal commas, "9,78848E+12" split at its comma, goes as it was written.
            if (row->one_column_split && row->row.fields.size() == 2)
                if (std::string joined = row->row.fields[0] + "," + row->row.fields[1];
                    number_damage(joined).kind != NumberDamage::Kind::kNone)
                    out["text"] = std::move(joined);
            if (columns->fields) out["fields"] = lines_json(row->row.fields);
            // A row too short to reach the title column gets "", so that every row of a list with
            // titles has the key.
            if (columns->title)
                out["title"] = *columns->title < row->row.fields.size() ? row->row.fields[*columns->title] : "";
            rows.push_back(std::move(out));
        }
        // A list with a header and no rows never enters the loop, and its header is told here.
        if (!header_told && list.header() != nullptr) lines.push_back(page_header_line(*list.header()));
        if (const std::optional<RowPlace> header = list.unknown_header()) {
            // Filled by hand with a kind and a place alone, to have page_refusal_line word it.
            RowVerdict verdict;
            verdict.kind = RowVerdictKind::kUnknownHeader;
            verdict.place = *header;
            lines.push_back(page_refusal_line(verdict));
        }
    } catch (const workbook::WorkbookProblem&) {
        // `rows` and `columns` live outside the try, so whatever was read before the workbook
        // failed is still sent, with this line added.
        lines.push_back(std::string(kPageProblemStart) + "el libro no se puede leer como lista");
    }
    Json answer = {{"rows", std::move(rows)}, {"lines", lines_json(lines)}};
    answer["list"] = columns ? std::move(columns->list) : ListColumnsShown{}.list;
    return json(answer);
}

// Needs no run and so never takes g_runs. The caption is worked out apart from the verdict: a
// refused row can still have one.
PageAnswer answer_rows(const PageAsk& ask, const PageHost& host) {
    Json out = Json::array();
    const std::vector<RowVerdict> verdicts = verdicts_of(ask, host);
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        const RowVerdict& verdict = verdicts[i];
        out.push_back({{"caption", caption_of(ask.rows[i].text)},
                       {"verdict", verdict_name(verdict.kind)},
                       {"refusal", page_refusal(verdict)},
                       {"warned", verdict.warned},
                       {"place", file_place(verdict.place)}});
    }
    return json(out);
}

// Makes the sheet's run and sends its counts and lines, not its document; answer_sheet makes the
// run anew. The answer is a 200 even for refused rows, with the outcome in "status".
PageAnswer answer_summary(const PageAsk& ask, const PageHost& host) {
    if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
        return json({{"status", kPageRefused}, {"pages", 0}, {"labels", 0}, {"lines", lines_json(refused)}});
    PageRun run;
    {
        // The block ends the lock with the run, so the JSON is built while another run may already
        // start.
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed, host.catalogue);
    }
    return json({{"status", run.status}, {"pages", run.pages}, {"labels", run.labels}, {"lines", lines_json(run.lines)}});
}

PageAnswer answer_sheet(const PageAsk& ask, const PageHost& host) {
    if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
        return json({{"lines", lines_json(refused)}}, 422);
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed, host.catalogue);
    }
    // An empty document is the sign that no sheet was made; the run's lines then go to the page
    // instead.
    if (run.document.empty()) return json({{"lines", lines_json(run.lines)}}, 422);
    return PageAnswer{200, "application/pdf", std::move(run.document), "etiquetas.pdf"};
}

// Shows the first page of the rows that can be taken, so one bad row does not blank the preview,
// though answer_sheet would refuse the whole sheet for it.
PageAnswer answer_preview(const PageAsk& ask, const PageHost& host) {
    if (host.font == nullptr) return json(Json::object(), 422);
    PageSheet request = ask.settings;
    std::vector<PageListRow> taken;
    const std::vector<RowVerdict> verdicts = verdicts_of(ask, host);
    for (std::size_t i = 0; i < ask.rows.size(); ++i)
        if (is_taken(verdicts[i].kind)) taken.push_back(ask.rows[i]);
    // The rows go in before page_marks, which is given the whole request.
    request.rows = engine_rows(taken);
    {
        host::MutexLock lock(g_runs);
        request.marks = page_marks(request, host.installed);
    }
    // Drawn after the lock is released, from the marks already fetched, so a slow drawing does not
    // hold up a run.
    std::string png = first_page_png(request, *host.font, host.catalogue);
    if (png.empty()) return json(Json::object(), 422);
    return PageAnswer{200, "image/png", std::move(png), ""};
}

// Only the first row's text is used, and it is not judged by refused_rows: whether a cover can be
// made is left to the run, which is given allow_invalid.
PageAnswer answer_cover(const PageAsk& ask, const PageHost& host) {
    label::CoverFormat format = label::CoverFormat::kPdf;
    // A format name that matches none of these leaves the PDF set above.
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
    // Indexed by the format's numeric value, so the order must be that of CoverFormat's
    // enumerators: a format added or moved there without a change here would send the wrong type
    // or read past the end.
    static constexpr std::string_view kTypes[] = {"application/pdf", "image/svg+xml", "application/postscript", "image/png"};
    return PageAnswer{200, std::string(kTypes[static_cast<int>(format)]), std::move(run.document),
                      "portada." + std::string(label::cover_format_name(format))};
}

PageAnswer answer_print(const PageAsk& ask, const PageHost& host) {
    if (host.installed == nullptr) return json({{"lines", Json::array()}}, 422);
    // Passed to the run by address, so it is a local that lives until the run has returned.
    const PagePrint print{ask.print_to, host.installed, host.printers};
    PageRun run;
    // Any value but "cover" prints the sheet.
    if (ask.what == "cover") {
        if (ask.rows.empty()) return json({{"lines", Json::array()}}, 422);
        host::MutexLock lock(g_runs);
        run = page_cover_run(ask.rows.front().text, ask.size, label::CoverFormat::kPdf, ask.settings.allow_invalid,
                             host.installed, &print);
    } else {
        // Refused rows come back here as a 200 with kPageRefused, unlike answer_sheet's 422: a
        // print answer has no document to lack, so its outcome is in "status".
        if (std::vector<std::string> refused = refused_rows(ask, host); !refused.empty())
            return json({{"status", kPageRefused}, {"lines", lines_json(refused)}});
        host::MutexLock lock(g_runs);
        run = page_sheet_run(engine_sheet(ask), host.installed, host.catalogue, &print);
    }
    return json({{"status", run.status}, {"lines", lines_json(run.lines)}});
}

// Takes nothing from the ask but the sheet's template, so its rows are neither judged nor needed.
PageAnswer answer_calibration(const PageAsk& ask, const PageHost& host) {
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_calibration_run(ask.settings.sheet, host.installed, host.catalogue);
    }
    if (run.document.empty()) return json({{"lines", lines_json(run.lines)}}, 422);
    return PageAnswer{200, "application/pdf", std::move(run.document), "calibracion.pdf"};
}

// The same run as answer_calibration's, given a PagePrint; the answer is the run's status and
// lines, not its document.
PageAnswer answer_print_calibration(const PageAsk& ask, const PageHost& host) {
    if (host.installed == nullptr) return json({{"lines", Json::array()}}, 422);
    const PagePrint print{ask.print_to, host.installed, host.printers};
    PageRun run;
    {
        host::MutexLock lock(g_runs);
        run = page_calibration_run(ask.settings.sheet, host.installed, host.catalogue, &print);
    }
    return json({{"status", run.status}, {"lines", lines_json(run.lines)}});
}

PageAnswer answer_correction(const PageAsk& ask, const PageHost& host) {
    PageRun run;
    {
        // The lock answer_printers reads the saved printers under, so within this process a
        // correction is not saved in the middle of that reading.
        host::MutexLock lock(g_runs);
        run = page_save_correction(ask.correction, host.installed);
    }
    return json({{"status", run.status}, {"lines", lines_json(run.lines)}});
}

}  // namespace driver
