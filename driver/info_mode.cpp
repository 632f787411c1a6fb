/*
 * Prints the fixed help and version texts, and answers a wrong command line with the problem, then
 * the usage line, each method returning the run's exit status.
 */
#include "driver/info_mode.h"

#include "driver/console_lines.h"
#include "driver/console_texts.h"

namespace driver {

int show_help(Run run) {
    for (std::string_view line : kUsageHelp) print_line(run.console, line);
    return kCompleted;
}

int show_version(Run run) {
    print_line(run.console, kVersion);
    return kCompleted;
}

int show_wrong_usage(Run run, const std::string& problem) {
    print_wrapped(run.console, std::string(kProblemStart) + problem);
    print_line(run.console, kUsageLine);
    return kUsage;
}

}  // namespace driver
