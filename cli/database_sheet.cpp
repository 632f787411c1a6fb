/*
 * Finds the label maker's sheet that --sheet names and puts it in the options, and prints the
 * table of templates. Both jobs start in load_catalogue, which tells of a refused template file
 * itself, so its callers only return kUsage. A chosen template must then pass entry_problem before
 * its sheet reaches the options. Table rows are laid out with snprintf in local buffers of fixed
 * size and lose their trailing blanks in print_padded.
 */
#include "cli/database_sheet.h"

#include <cstdio>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/info_mode.h"
#include "cli/sheet_request.h"
#include "text/characters.h"
#include "text/screen_writer.h"
#include "text/number_text.h"
#include "text/shown_text.h"

namespace driver {
namespace {

// A value from a file as a console line may show it: its non-printables as
// "?", cut short.
std::string shown_value(const std::string& value) {
    // A value of exactly kMostValueShown is shown whole; a longer one is cut first and kCutShort
    // added after, so the mark comes on top of the limit.
    if (value.size() <= kMostValueShown) return text::shown_text(value);
    return text::shown_text(value.substr(0, kMostValueShown)) + std::string(kCutShort);
}

// The file and its line (none for 0).
std::string file_and_line(const std::string& file, long line) {
    std::string start = text::shown_text(file);
    // The test also keeps a negative line out of the cast to unsigned, which would turn it into a
    // huge number.
    if (line > 0) start += std::string(kTemplateFileLine) + text::decimal_text(static_cast<std::uint64_t>(line));
    return start;
}

// The switch has no default, so a compiler that checks switches over enums can point out a fault
// added without its words here.
std::string fault_words(const label::TemplateFileError& error) {
    using Fault = label::TemplateFault;
    // Put together before the switch for the cases that quote the value; the others leave it
    // unused.
    const std::string value = ": " + shown_value(error.value);
    switch (error.fault) {
    case Fault::kNotXml: return std::string(kNotXml);
    case Fault::kDeclaration: return std::string(kDeclaration);
    case Fault::kTooDeep: return std::string(kTooDeep);
    case Fault::kMissing: return std::string(kMissingAttribute) + error.attribute + std::string(kOfElement) + error.element;
    case Fault::kNotALength: return error.attribute + std::string(kNotALength) + value;
    case Fault::kNotPositive: return error.attribute + std::string(kNotPositive) + value;
    case Fault::kNegative: return error.attribute + std::string(kNegative) + value;
    case Fault::kTooLong: return error.attribute + std::string(kTooLong) + value;
    case Fault::kBadCount: return error.attribute + std::string(kBadCount) + value;
    case Fault::kTooManyCells: return std::string(kTooManyCells);
    case Fault::kTooManyTemplates: return std::string(kTooManyTemplates);
    case Fault::kNoLayout: return error.element + std::string(kNoLayout);
    case Fault::kNoSuchFile: return std::string(kNoSuchPath);
    case Fault::kUnreadable: return std::string(kUnreadable);
    }
    // Reached only with a fault outside the cases above; the message then ends after the file, the
    // line and the colon.
    return {};
}

// Why a database template cannot make a sheet of book labels, or "".
std::string_view entry_problem(const label::TemplateEntry& entry) {
    // The shape is judged before the sheet: a round label is told as round even where its sheet
    // has a problem as well. Only rectangles and rolls go on to the sheet's own check.
    switch (entry.shape) {
    case label::LabelShape::kRound: return kRoundLabels;
    case label::LabelShape::kElliptical: return kEllipticalLabels;
    case label::LabelShape::kCd: return kCdLabels;
    case label::LabelShape::kRectangle:
    case label::LabelShape::kContinuous: break;
    }
    // Callers take an empty text as a usable template, so a sheet without a problem must give
    // empty words here.
    return sheet_problem_words(label::sheet_template_problem(entry.sheet));
}

// The catalogue the options name, or none once a refused file is told.
std::optional<label::TemplateCatalogue> load_catalogue(Run run, const Options& options) {
    // Only a refused template file becomes a message; any other exception goes on to the caller.
    try {
        return label::TemplateCatalogue::load(run.files, options.template_files);
    } catch (const label::TemplateFileError& error) {
        print_wrapped(run.console, std::string(kProblemStart) + template_file_problem(error));
        return std::nullopt;
    }
}

void print_padded(host::Console& console, const char* line) {
    // A row ends in blanks when its last column is empty, as for a built-in without codes, since
    // the columns before it are padded to their widths.
    std::string shown(line);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    print_line(console, shown);
}

// A built-in's row: name, paper, grid, label size, margins and pitches in
// mm, and the makers' codes it answers to.
void print_builtin(host::Console& console, const label::SheetTemplate& sheet) {
    std::string codes;
    // The blank goes before each code but the first: codes A and B give "A B".
    for (const std::string& code : sheet.codes) codes += (codes.empty() ? "" : " ") + code;
    // snprintf cuts the row at 159 characters. With each earlier column within its width the codes
    // start after 66, which leaves 93 for them.
    char line[160];
    const label::SheetGrid& grid = sheet.grids.front();  // a built-in has one
    const std::string size =
        text::dimension_text(sheet.label_width, 4) + "x" + text::dimension_text(sheet.label_height, 4);
    const std::string margins = text::dimension_text(grid.left, 4) + "," + text::dimension_text(grid.top, 4);
    const std::string pitches = text::dimension_text(grid.column_pitch, 4) + "," + text::dimension_text(grid.row_pitch, 4);
    std::snprintf(line, sizeof line, "%-11s %-6s %2dx%-2d %-13s %-12s %-13s %s", sheet.name.c_str(), sheet.paper.c_str(),
                  grid.columns, grid.rows, size.c_str(), margins.c_str(), pitches.c_str(), codes.c_str());
    print_padded(console, line);
}

// A database template's row: maker and code, paper, grids, label size in
// mm, description.
void print_database_entry(host::Console& console, const label::TemplateEntry& entry) {
    const label::SheetTemplate& sheet = entry.sheet;
    const std::string_view paper = sheet.paper == label::kRollPaper ? kRollPaperShown
                                   : sheet.paper == "Other"        ? kOtherPaperShown
                                                                   : std::string_view(sheet.paper);
    std::string grids;
    for (const label::SheetGrid& grid : sheet.grids) {
        // A sheet may have several grids, joined with a plus: one of 2 by 5 and one of 1 by 3 show
        // as 2x5+1x3.
        if (!grids.empty()) grids += '+';
        grids.append(std::to_string(grid.columns)).append("x").append(std::to_string(grid.rows));
    }
    const std::string size =
        text::dimension_text(sheet.label_width, 2) + "x" + text::dimension_text(sheet.label_height, 2);
    char start[400];
    // The paper is copied into a string because %s needs a terminating null, which a string_view
    // does not promise. With plain ASCII fields within their widths this start takes 57 columns.
    std::snprintf(start, sizeof start, "%-27s %-6s %-8s %-12s ", text::shown_text(sheet.name).c_str(),
                  std::string(paper).c_str(), grids.c_str(), size.c_str());
    // The description cut to the row's columns: one console line a template.
    std::string line = start;
    const std::string description = text::shown_text(entry.description);
    // The room left is counted in characters, not bytes. A start that already fills the screen
    // gets no description, and the test below keeps the unsigned subtraction from wrapping round.
    const std::size_t used = text::character_count(line);
    if (used < text::kScreenColumns)
        line += description.substr(0, text::after_characters(description, text::kScreenColumns - used));
    print_padded(console, line.c_str());
}

// Where a name was looked for: the built-ins, and the database's folders
// and files (or that there is none).
std::string searched_places(const label::TemplateCatalogue& catalogue) {
    // entries() has to count the built-ins and the database's templates together: 40 entries with
    // 25 from the database leave 15 built-ins.
    const std::size_t builtins = catalogue.entries().size() - catalogue.database_size();
    std::string line = std::string(kSearchedStart) + text::decimal_text(builtins) + std::string(kSearchedBuiltins);
    if (catalogue.places().empty()) return line + std::string(kNoDatabase);
    line += std::string(kSearchedAnd) + text::decimal_text(catalogue.database_size()) + std::string(kSearchedIn);
    for (std::size_t i = 0; i < catalogue.places().size(); ++i)
        line += (i == 0 ? "" : std::string(kSearchedPlaces)) + text::shown_text(catalogue.places()[i]);
    return line;
}

}  // namespace

std::string template_file_problem(const label::TemplateFileError& error) {
    return file_and_line(error.file, error.line) + ": " + fault_words(error);
}

std::optional<int> choose_database_sheet(Run run, Options& options) {
    const std::optional<label::TemplateCatalogue> catalogue = load_catalogue(run, options);
    if (!catalogue) return kUsage;
    const label::TemplateEntry* entry = catalogue->find(options.database_sheet);
    // Tested before the options' own problem, so an unknown name is told even where the options
    // already hold a later one.
    if (entry == nullptr)
        return show_wrong_usage(run, std::string(kUnknownTemplate) + options.database_sheet + std::string(kUnknownTemplateEnd),
                                options.usage, searched_places(*catalogue));
    // The later problem is left to the caller to tell; the template found is neither checked nor
    // put in the options.
    if (options.kind == Options::Kind::kWrong) return std::nullopt;
    if (const std::string_view problem = entry_problem(*entry); !problem.empty()) {
        print_wrapped(run.console, std::string(kProblemStart) + file_and_line(entry->file, entry->line) + ": " +
                                       text::shown_text(entry->sheet.name) + ": " + std::string(problem));
        return kUsage;
    }
    // Set only once the template has passed entry_problem, and before the finishing, which needs
    // the sheet in place.
    options.sheet.sheet = entry->sheet;
    finish_sheet_options(options);
    return std::nullopt;
}

int show_templates(Run run, const Options& options) {
    const std::optional<label::TemplateCatalogue> catalogue = load_catalogue(run, options);
    if (!catalogue) return kUsage;
    const std::vector<const label::TemplateEntry*> found = catalogue->search(options.search);
    // Each flag brings out its table's header at the first row, and together they tell at the end
    // whether anything was shown. The tables stay apart only where the search gives the built-ins
    // before the database's templates.
    bool builtins = false, database = false;
    for (const label::TemplateEntry* entry : found) {
        if (entry->builtin) {
            if (!builtins) print_line(run.console, kTemplatesHeader);
            builtins = true;
            print_builtin(run.console, entry->sheet);
        } else if (entry->shape == label::LabelShape::kRectangle || entry->shape == label::LabelShape::kContinuous) {
            if (!database) {
                // The blank line parts the two tables, so it is left out when no built-in came
                // before.
                if (builtins) print_line(run.console, "");
                print_line(run.console, kDatabaseHeader);
            }
            database = true;
            print_database_entry(run.console, *entry);
        }
    }
    // The flags are tested, not the search result: a text that matches only round, elliptical or
    // CD templates finds entries but shows none, and still gets this line. Finding nothing is no
    // failure of the run.
    if (!builtins && !database) print_line(run.console, std::string(kNoTemplateFound) + text::shown_text(options.search));
    return kCompleted;
}

}  // namespace driver
