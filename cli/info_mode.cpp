/*
 * Prints the command line's fixed texts and returns the status for the run to end with: kCompleted
 * after the help or the version, kUsage after a problem and the usage lines of its mode.
 */
#include "cli/info_mode.h"

#include <cstdio>
#include <span>

#include "host/console_lines.h"
#include "cli/console_texts.h"

namespace driver {

int show_help(Run run) {
    for (std::string_view line : kUsageHelp) print_line(run.console, line);
    return kCompleted;
}

int show_version(Run run) {
    print_line(run.console, kVersion);
    return kCompleted;
}

int show_wrong_usage(Run run, const std::string& problem, Options::Usage usage, const std::string& more) {
    print_wrapped(run.console, std::string(kProblemStart) + problem);
    if (!more.empty()) print_wrapped(run.console, std::string(kProblemStart) + more);
    // The sheet's lines are the starting value, so that kSheet only breaks and a value outside the
    // cases still shows a usage.
    std::span<const std::string_view> lines = kSheetUsage;
    switch (usage) {
    case Options::Usage::kSheet: break;
    case Options::Usage::kRoll: lines = kRollUsage; break;
    case Options::Usage::kCover: lines = kCoverUsage; break;
    case Options::Usage::kCalibrate: lines = kCalibrateUsage; break;
    case Options::Usage::kSavePrinter: lines = kSavePrinterUsage; break;
    }
    for (std::string_view line : lines) print_line(run.console, line);
    return kUsage;
}

}  // namespace driver
