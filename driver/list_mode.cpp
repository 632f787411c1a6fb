#include "driver/list_mode.h"

#include "driver/console_texts.h"
#include "driver/label_job.h"
#include "driver/label_pipeline.h"
#include "driver/run_end.h"
#include "text/list_reader.h"
#include "text/path_name.h"
#include "number/number_kinds.h"

namespace driver {

std::string output_directory_of(std::string_view list_path) {
    return std::string(list_path.substr(0, text::file_name_start(list_path)));
}

namespace {

struct ListOutcome {
    bool cut = false;     // stopped by "no hay 13"
    bool warned = false;  // a label's text was not a valid ISBN
};

ListOutcome run_one_list(Run run, const std::string& list_path, bool stop_after_first) {
    run.console.print(list_path);
    run.console.line_end();
    const std::string output_directory = stop_after_first ? "" : output_directory_of(list_path);

    run.note_list(list_path);
    auto list_file = run.files.open_for_reading(list_path);
    text::ListReader list(*list_file);
    ListOutcome outcome;
    if (list.at_end()) throw host::HostError{host::kInputPastEnd, host::kAtListRead};
    LabelPipeline labels(run, output_directory);
    // A failure reading the list comes after the labels of the lines before
    // it, as when each label is made in its turn.
    const auto next_line = [&] {
        try {
            return list.read_line();
        } catch (...) {
            labels.finish();
            throw;
        }
    };
    const auto more_lines = [&] {
        try {
            return !list.at_end();
        } catch (...) {
            labels.finish();
            throw;
        }
    };
    do {
        const text::ListReader::Line line = next_line();
        // In bytes; a line longer than was kept is none.
        if (!label::is_accepted_number_text(line.length <= line.text.size() ? line.text : std::string_view(),
                                            label::ThirteenCount::kBytes)) {
            outcome.warned = labels.finish();  // the labels before it stay
            run.console.print(kWrongLength);
            run.console.line_end();
            outcome.cut = true;
            return outcome;
        }
        labels.add(line.text);
    } while (!stop_after_first && more_lines());
    outcome.warned = labels.finish();
    return outcome;
}

}  // namespace

int run_list_mode(Run run, const std::string& list_path, bool stop_after_first) {
    const ListOutcome outcome = run_one_list(run, list_path, stop_after_first);
    return outcome.cut ? kListCut : finish_run(run.console, outcome.warned);
}

int run_lists(Run run, const std::vector<std::string>& list_paths) {
    bool warned = false;
    for (const std::string& list_path : list_paths) {
        const ListOutcome outcome = run_one_list(run, list_path, false);
        if (outcome.cut) return kListCut;
        warned |= outcome.warned;
    }
    return finish_run(run.console, warned);
}

}  // namespace driver
