#include "driver/info_mode.h"

#include <cstdio>

#include "driver/console_lines.h"
#include "driver/console_texts.h"
#include "label/sheet_template.h"

namespace driver {

int show_help(Run run) {
    for (std::string_view line : kUsageHelp) print_line(run.console, line);
    return kCompleted;
}

int show_version(Run run) {
    print_line(run.console, kVersion);
    return kCompleted;
}

// A row of the table: name, paper, grid, label size in mm.
int show_templates(Run run) {
    for (const label::SheetTemplate& sheet : label::builtin_sheet_templates()) {
        char line[96];
        std::snprintf(line, sizeof line, "%-12s %-7s %2d x %-3d %g x %g mm", sheet.name.c_str(), sheet.paper.c_str(),
                      sheet.columns, sheet.rows, sheet.label_width, sheet.label_height);
        print_line(run.console, line);
    }
    return kCompleted;
}

int show_wrong_usage(Run run, const std::string& problem) {
    print_wrapped(run.console, std::string(kProblemStart) + problem);
    print_line(run.console, kUsageLine);
    return kUsage;
}

}  // namespace driver
