#include "page/page_jobs.h"

#include <cstdio>

#include "cli/console_texts.h"
#include "printing/printer_mode.h"
#include "cli/program.h"
#include "jobs/sheet_list.h"
#include "workbook/workbook_problem.h"
#include "host/memory_files.h"
#include "number/ean13_number.h"
#include "symbol/add_on.h"
#include "text/number_text.h"

namespace driver {
namespace {

// The names the runs give their files in memory: the program's defaults
// for a list of this name.
constexpr std::string_view kListName = "lista.csv";
constexpr std::string_view kSheetName = "lista-etiquetas.pdf";

std::string count_text(int value) { return text::decimal_text(static_cast<std::uint64_t>(value < 0 ? 0 : value)); }

std::string shift_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The command line that asks for the page's sheet of `list`.
std::vector<std::string> sheet_arguments(const PageSheet& request) {
    std::vector<std::string> arguments = {"--sheet", request.sheet};
    // The first cell is the default: a roll, which has no cells to skip, takes it unsaid.
    if (request.start != 1) arguments.insert(arguments.end(), {"--start", count_text(request.start)});
    if (request.copies != 1) arguments.insert(arguments.end(), {"--copies", count_text(request.copies)});
    if (request.marks.outline) arguments.emplace_back("--outline");
    if (request.marks.shift_right != 0 || request.marks.shift_down != 0)
        arguments.insert(arguments.end(),
                         {"--shift", shift_text(request.marks.shift_right) + "," + shift_text(request.marks.shift_down)});
    if (request.allow_invalid) arguments.emplace_back("--allow-invalid");
    if (!request.printer.empty()) arguments.insert(arguments.end(), {"--printer", request.printer});
    return arguments;
}

// A print's option, the printer named as --print= names it.
std::string print_argument(const PagePrint& print) {
    return print.printer.empty() ? "--print" : "--print=" + print.printer;
}

// The printers of a page's run: each job's document, made in memory, is
// put in place on the host's disk under the path the run gave it (so the
// print step's lines name it truly), then handed to the host's printers.
class PuttingInPlace final : public host::Printers {
public:
    PuttingInPlace(const host::MemoryFiles& made, const PagePrint& print, host::OutputKind kind)
        : made_(made), print_(print), kind_(kind) {}
    host::PrintOutcome print(const host::PrintJob& job) override {
        const auto file = print_.disk->create(job.path, kind_);
        file->write(made_.files.at(job.path));
        file->finish();
        if (print_.printers == nullptr) return {host::PrintOutcome::Kind::kUnsupported, 0, job.printer, {}};
        return print_.printers->print(job);
    }
    bool draws_pages() const override { return print_.printers != nullptr && print_.printers->draws_pages(); }

private:
    const host::MemoryFiles& made_;
    const PagePrint& print_;
    host::OutputKind kind_;
};

// A run of the program over `files`, printing through `print` where given.
PageRun memory_run(const std::vector<std::string>& arguments, host::MemoryFiles& files, const PagePrint* print,
                   host::OutputKind kind) {
    host::LineConsole console;
    std::optional<PuttingInPlace> printers;
    if (print != nullptr) printers.emplace(files, *print, kind);
    PageRun run;
    run.status = run_program(arguments, Run{console, files, nullptr, printers ? &*printers : nullptr});
    run.lines = std::move(console.lines);
    return run;
}

// A field quoted as a spreadsheet quotes it; a line end inside would end
// the list's line, so it is read as the blank it shows as.
std::string quoted_field(std::string_view text) {
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c == '\r' || c == '\n' ? ' ' : c;
    }
    return field + '"';
}

}  // namespace

std::string page_list_text(const std::vector<PageRow>& rows) {
    std::string list = "isbn;cantidad\n";
    for (const PageRow& row : rows) list += quoted_field(row.text) + ";" + count_text(row.quantity) + "\n";
    return list;
}

namespace {

PageRun sheet_run(const PageSheet& request, const std::string& list_bytes, host::FileSystem* installed,
                  const PagePrint* print) {
    host::MemoryFiles files;
    files.installed = installed;
    files.files[std::string(kListName)] = list_bytes;
    std::vector<std::string> arguments = sheet_arguments(request);
    if (print != nullptr) arguments.push_back(print_argument(*print));
    arguments.insert(arguments.end(), {"--", std::string(kListName)});
    PageRun run = memory_run(arguments, files, print, host::OutputKind::kSheet);
    if (const auto sheet = files.files.find(std::string(kSheetName)); sheet != files.files.end())
        run.document = std::move(sheet->second);
    return run;
}

}  // namespace

PageRun page_sheet_run(const PageSheet& request, const std::string& list_bytes, host::FileSystem* installed) {
    return sheet_run(request, list_bytes, installed, nullptr);
}

PageRun page_sheet_run(const PageSheet& request, host::FileSystem* installed, const PagePrint* print) {
    return sheet_run(request, page_list_text(request.rows), installed, print);
}

label::SheetMarks page_marks(const PageSheet& request, host::FileSystem* installed) {
    label::SheetMarks marks = request.marks;
    if (installed == nullptr || (!request.printer.empty() && !is_printer_name(request.printer))) return marks;
    host::MemoryFiles files;
    files.installed = installed;
    host::LineConsole unseen;  // the sheet's run says why a correction is refused
    PrinterUse use;
    use.name = request.printer;
    try {
        if (apply_printer_correction(Run{unseen, files}, use, marks) == kCompleted) return marks;
    } catch (const host::HostError&) {
    }
    return request.marks;
}

PrinterSettings page_saved_printers(host::FileSystem* installed) {
    PrinterSettings settings;
    if (installed == nullptr) return settings;
    host::MemoryFiles files;
    files.installed = installed;
    host::LineConsole unseen;
    try {
        if (read_saved_printers(Run{unseen, files}, settings) == kCompleted) return settings;
    } catch (const host::HostError&) {
    }
    return {};
}

int sheet_document_pages(const std::string& document) {
    // The page tree is the one object with a /Count.
    constexpr std::string_view kCount = "/Type /Pages\n/Count ";
    const auto at = document.rfind(kCount);
    if (at == std::string::npos) return 0;
    int pages = 0;
    for (std::size_t i = at + kCount.size(); i < document.size() && document[i] >= '0' && document[i] <= '9'; ++i)
        pages = pages * 10 + (document[i] - '0');
    return pages;
}

RowVerdict page_row_verdict(const PageSheet& request, const std::string& text, host::FileSystem* installed) {
    RowVerdict verdict;
    const label::SplitText split = label::split_add_on(text);
    if (is_sheet_isbn_text(split.number)) {
        const label::Ean13Number number = label::make_ean13_number(split.number);
        verdict.caption = std::string(number.kind->word) + " " + number.caption_text;
        if (!split.add_on.empty()) (verdict.caption += " ") += split.add_on;
    }
    PageSheet one = request;
    one.rows = {PageRow{text, 1}};
    const PageRun run = page_sheet_run(one, installed);
    verdict.warned = run.status == kWarned;
    if (run.status == kCompleted || run.status == kWarned) return verdict;
    // The row is the list's second line, after the header; a message the
    // console wrapped goes on until the closing line.
    const std::string own_line = std::string(kSheetLine) + "2";
    bool in_message = false;
    for (const std::string& line : run.lines) {
        if (line == kNoSheet) break;
        if (!in_message && line.starts_with(own_line)) {
            in_message = true;
            verdict.refusal = line.substr(own_line.size() + (line.compare(own_line.size(), 2, ": ") == 0 ? 2 : 0));
        } else if (in_message) {
            (verdict.refusal += " ") += line;
        }
    }
    // A sheet refused whole (a template the options refuse) refuses no row of its own.
    return verdict;
}

PageList page_list_of_file(const PageSheet& request, const std::string& bytes, host::FileSystem* installed) {
    PageList list;
    host::MemoryInputFile file(bytes);
    host::LineConsole unseen;  // the run below shows the header's line
    try {
        SheetListFile list_rows(file, "");
        SheetList lines(list_rows.rows(), list_rows.is_workbook());
        while (const std::optional<SheetList::Line> line = lines.next(unseen)) {
            const std::optional<int> quantity = text::parse_quantity(line->fields.quantity);
            list.rows.push_back(PageRow{line->fields.isbn, quantity.value_or(1)});
        }
    } catch (const workbook::WorkbookProblem&) {
        // A workbook that cannot be read gives no rows: the run below says why.
    }
    PageRun run = page_sheet_run(request, bytes, installed);
    for (std::string& line : run.lines)
        if (line != kNoSheet && !line.starts_with(kSheetDone)) list.lines.push_back(std::move(line));
    return list;
}

PageRun page_cover_run(const std::string& text, int percent, label::CoverFormat format, bool allow_invalid,
                       host::FileSystem* installed, const PagePrint* print) {
    std::vector<std::string> arguments = {"--cover", "--format", std::string(label::cover_format_name(format)),
                                          "--size", count_text(percent)};
    if (allow_invalid) arguments.emplace_back("--allow-invalid");
    if (print != nullptr) arguments.push_back(print_argument(*print));
    arguments.insert(arguments.end(), {"--", text});
    host::MemoryFiles files;
    files.installed = installed;
    PageRun run = memory_run(arguments, files, print, host::OutputKind::kCover);
    if (!files.files.empty()) run.document = std::move(files.files.begin()->second);
    return run;
}

}  // namespace driver
