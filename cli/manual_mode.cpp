/*
 * Shows the help screen until an answer ends the run: a farewell for an empty one, the default
 * list's first line for "f", or one label. take_entry cuts the answer out of the typed line, and
 * the number's length alone decides between a label and another round.
 */
#include "cli/manual_mode.h"

#include "cli/console_texts.h"
#include "cli/label_job.h"
#include "cli/list_mode.h"
#include "cli/run_end.h"
#include "number/number_kinds.h"

namespace driver {

std::string take_entry(std::string_view typed_line) {
    const auto start = typed_line.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) return "";
    std::string_view rest = typed_line.substr(start);
    if (rest.front() == '"') {
        rest.remove_prefix(1);
        // Without a closing quote find gives npos, and substr then keeps the rest of the line.
        // Commas inside quotes stay.
        return std::string(rest.substr(0, rest.find('"')));
    }
    return std::string(rest.substr(0, rest.find(',')));
}

int run_manual_mode(Run run) {
    for (;;) {
        for (std::string_view line : kHelpScreen) {
            if (!line.empty()) run.console.print(line);
            run.console.line_end();
        }
        run.console.print_plain(kPrompt);
        run.console.print_plain(kPromptMark);
        std::string entry = take_entry(run.console.read_line());

        if (entry == "1") {
            // The sample then passes the same length check and label job as a typed number.
            entry = kSampleIsbn;
        } else if (entry == "f") {
            return run_list_mode(run, std::string(kDefaultListPath), true);
        } else if (entry.empty()) {
            run.console.line_end();
            run.console.print(kFarewell);
            run.console.line_end();
            return kCompleted;
        }
        // Characters, as typed: a wrong length brings the screen back.
        if (!label::is_accepted_number_text(entry, label::ThirteenCount::kCharacters)) continue;

        label::LabelWriter writer;
        const bool warned = run_label_job(run, entry, "", writer);
        return finish_run(run.console, warned);
    }
}

}  // namespace driver
