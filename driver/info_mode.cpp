#include "driver/info_mode.h"

#include <cstdio>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "document/sheet_template.h"
#include "text/number_text.h"

namespace driver {

int show_help(Run run) {
    for (std::string_view line : kUsageHelp) print_line(run.console, line);
    return kCompleted;
}

int show_version(Run run) {
    print_line(run.console, kVersion);
    return kCompleted;
}

// The table of built-in templates: name, paper, grid, label size, margins
// and pitches in mm, and the makers' codes each answers to.
int show_templates(Run run) {
    print_line(run.console, kTemplatesHeader);
    for (const label::SheetTemplate& sheet : label::builtin_sheet_templates()) {
        std::string codes;
        for (const std::string& code : sheet.codes) codes += (codes.empty() ? "" : " ") + code;
        char line[160];
        const std::string size =
            text::dimension_text(sheet.label_width, 4) + "x" + text::dimension_text(sheet.label_height, 4);
        const label::SheetGrid& grid = sheet.grids.front();  // a built-in has one
        const std::string margins = text::dimension_text(grid.left, 4) + "," + text::dimension_text(grid.top, 4);
        const std::string pitches =
            text::dimension_text(grid.column_pitch, 4) + "," + text::dimension_text(grid.row_pitch, 4);
        std::snprintf(line, sizeof line, "%-11s %-6s %2dx%-2d %-13s %-12s %-13s %s", sheet.name.c_str(),
                      sheet.paper.c_str(), grid.columns, grid.rows, size.c_str(), margins.c_str(), pitches.c_str(),
                      codes.c_str());
        std::string shown(line);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        print_line(run.console, shown);
    }
    return kCompleted;
}

int show_wrong_usage(Run run, const std::string& problem) {
    print_wrapped(run.console, std::string(kProblemStart) + problem);
    print_line(run.console, kUsageLine);
    return kUsage;
}

}  // namespace driver
