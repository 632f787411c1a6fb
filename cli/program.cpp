/*
 * Turns the arguments into one mode's run and its exit status. The parsed options pick the mode; a
 * command line without options goes by its joined text instead, to manual mode when that is empty
 * and to list mode otherwise. The modes are handed a record of the files in use, which the failure
 * report reads once they have unwound. Host errors, exhausted memory and a missing library end
 * here as a printed message and a status; other exceptions pass through.
 */
#include "cli/program.h"

#include <new>

#include "cli/calibration_mode.h"
#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/cover_mode.h"
#include "cli/database_sheet.h"
#include "cli/info_mode.h"
#include "cli/list_mode.h"
#include "cli/manual_mode.h"
#include "cli/options.h"
#include "printing/printer_mode.h"
#include "cli/serve_mode.h"
#include "cli/sheet_mode.h"
#include "cli/run_end.h"
#include "host/missing_library.h"

namespace driver {

std::string command_tail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) tail += ' ';
        tail += arguments[i];
    }
    // A tail of nothing but blanks becomes empty, which run_program takes as manual mode. Blanks
    // inside or at the end stay.
    tail.erase(0, tail.find_first_not_of(' ') == std::string::npos ? tail.size() : tail.find_first_not_of(' '));
    return tail;
}

std::vector<std::string> list_paths(const std::vector<std::string>& arguments, host::FileSystem& files) {
    const std::string tail = command_tail(arguments);
    // The joined path goes first: "my" and "list.txt" mean the one list "my list.txt" if that file
    // exists, even where both are files too. Without arguments the result is one empty path, so it
    // always has a front().
    if (arguments.size() < 2 || files.is_file(tail)) return {tail};
    for (const std::string& argument : arguments)
        if (!files.is_file(argument)) return {tail};
    return arguments;
}

int run_program(const std::vector<std::string>& arguments, Run run) {
    // Stands outside the try block so that the handlers can still read it; `run` holds only a
    // pointer to it.
    FilesInUse in_use;
    run.in_use = &in_use;
    try {
        Options options = parse_options(arguments);
        // Must come before the switch, since the lookup can still change options.kind to kSheet or
        // kWrong. A returned value is the exit status.
        if (!options.database_sheet.empty())
            if (const std::optional<int> ended = choose_database_sheet(run, options)) return *ended;
        switch (options.kind) {
        case Options::Kind::kHelp: return show_help(run);
        case Options::Kind::kVersion: return show_version(run);
        case Options::Kind::kTemplates: return show_templates(run, options);
        case Options::Kind::kWrong: return show_wrong_usage(run, options.problem, options.usage);
        case Options::Kind::kSheet: {
            // Lists as list mode takes them: a path with blanks given
            // unquoted is still one list.
            SheetRequest request = options.sheet;
            request.lists = list_paths(request.lists, run.files);
            return run_sheet_mode(run, request);
        }
        case Options::Kind::kCover: return run_cover_mode(run, options.cover);
        case Options::Kind::kCalibrate: return run_calibration_mode(run, options.calibration);
        case Options::Kind::kSavePrinter: return run_save_printer(run, options.save);
        case Options::Kind::kServe: return run_serve_mode(run, options.serve_port, options.template_files);
        case Options::Kind::kNone: break;
        }
        // Reached for kNone alone, as every other kind has returned above.
        run.console.clear_screen();
        const std::string tail = command_tail(arguments);
        if (tail.empty()) return run_manual_mode(run);
        const std::vector<std::string> lists = list_paths(arguments, run.files);
        if (lists.size() == 1) return run_list_mode(run, lists.front(), false);
        return run_lists(run, lists);
    } catch (const host::HostError& error) {
        return report_fatal_error(run.console, error, &in_use);
    } catch (const std::bad_alloc&) {
        return report_fatal_error(run.console, host::HostError{host::kOutOfMemory, host::kAtMemory}, nullptr);
    } catch (const host::MissingLibrary& missing) {
        const bool writer = std::string_view(missing.name) == host::kZlibLibrary;
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kNoReadingLibrary) + missing.name +
                                       std::string(writer ? kNoWritingLibraryEnd : kNoReadingLibraryEnd));
        return kFatalError;
    }
}

}  // namespace driver
