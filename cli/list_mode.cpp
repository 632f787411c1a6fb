#include "cli/list_mode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "cli/label_job.h"
#include "cli/label_pipeline.h"
#include "cli/list_advice.h"
#include "cli/run_end.h"
#include "number/ean13_number.h"
#include "text/ascii_case.h"
#include "text/list_reader.h"
#include "text/number_text.h"
#include "text/path_name.h"
#include "number/number_kinds.h"

namespace driver {

std::string output_directory_of(std::string_view list_path) {
    return std::string(list_path.substr(0, text::file_name_start(list_path)));
}

namespace {

struct ListOutcome {
    int stopped = 0;      // the status the run stops with (kListCut at "no hay 13"), or 0: it goes on
    bool warned = false;  // a label's text was not a valid ISBN
};

// The run's lists as files: no label may take the place of one, whatever
// names it. A label is put in place under its own name in its directory (a
// link, or a rename over that name), so a list whose file has one name
// alone (FileSystem::has_one_name) can only be met by a label of that name;
// only such labels are looked up, and none where no list is named so.
struct ListFiles {
    std::vector<host::FileIdentity> files;
    std::vector<std::string> names;  // of the lists of one name alone that a label's name may spell
    bool any_name = false;           // a list that other names may reach: every label is looked up
};

bool beyond_ascii(std::string_view name) {
    return std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool alike_in_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return text::ascii_lower(x) == text::ascii_lower(y); });
}

// Whether a label's name, which always ends in ".pdf" (FileSystem::
// label_file_name), may be another spelling of the ASCII name `name`: only
// where `name` ends so too, in any case. A folding file system folds a
// name character by character, and the ASCII ".pdf" at the end of a
// label's folds to itself, whatever comes before it; so a list named
// "libros.txt" is never looked up for a label, whatever its line.
bool may_name_a_label(std::string_view name) {
    constexpr std::string_view kLabelEnd = ".pdf";
    return beyond_ascii(name) ||
           (name.size() >= kLabelEnd.size() && alike_in_ascii_case(name.substr(name.size() - kLabelEnd.size()), kLabelEnd));
}

ListFiles list_files(host::FileSystem& files, const std::vector<std::string>& list_paths) {
    ListFiles lists;
    for (const std::string& path : list_paths) {
        const auto identity = files.identity(path);
        if (!identity) continue;
        lists.files.push_back(*identity);
        if (!files.has_one_name(path))
            lists.any_name = true;
        else if (std::string name = path.substr(path.find_last_of("/\\:") + 1); may_name_a_label(name))
            lists.names.push_back(std::move(name));
    }
    return lists;
}

// Whether a file system may take both names for one: alike in ASCII case,
// or either with bytes beyond ASCII, which a folding file system may
// spell otherwise.
bool may_be_one_name(std::string_view a, std::string_view b) {
    if (beyond_ascii(a) || beyond_ascii(b)) return true;
    return alike_in_ascii_case(a, b);
}

// The label's path where it would be one of the run's lists, or "".
std::string label_on_a_list(host::FileSystem& files, const ListFiles& lists, std::string_view isbn_text,
                            const std::string& output_directory) {
    if (!lists.any_name && lists.names.empty()) return "";
    const std::string name = files.label_file_name(label::file_stem_of(isbn_text));
    if (!lists.any_name &&
        std::ranges::none_of(lists.names, [&](const std::string& list) { return may_be_one_name(list, name); }))
        return "";
    std::string path = output_directory + name;
    const auto identity = files.identity(path);
    if (!identity) return "";
    for (const host::FileIdentity& list : lists.files)
        if (*identity == list) return path;
    return "";
}

// The labels a run has made so far, by their folder and file stem, with the
// line that made the last of each name: a line whose label takes the name
// of an earlier line's (84-730555-8-6 and 0873055586 both make
// 73055586.pdf) replaces it, and is told so. A stem is a few bytes, held
// in the key itself: each label's name costs some dozens of bytes.
class LabelNames {
public:
    struct Earlier {
        std::uint64_t line;
        const std::string* list;  // its list's path, alive for the run
    };
    // The line whose label had this label's name before it, or none; the
    // name is this line's from now on.
    std::optional<Earlier> take(const std::string& directory, std::string stem, Earlier line) {
        auto& names = by_directory_[directory];
        const auto [at, added] = names.try_emplace(std::move(stem), line);
        if (added) return std::nullopt;
        const Earlier earlier = at->second;
        at->second = line;
        return earlier;
    }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, Earlier>> by_directory_;
};

// The warning of a line whose label replaces an earlier line's: "     Aviso:
// línea 2: su etiqueta tiene el nombre de la de la línea 1 y la reemplaza:
// 73055586.pdf", the earlier list named where it was another.
std::string same_name_warning(std::uint64_t line, const LabelNames::Earlier& earlier, const std::string& list_path,
                              const std::string& label_path) {
    std::string warning = std::string(kWarning) + std::string(kSheetLine) + text::decimal_text(line) +
                          std::string(kSameLabelName) + text::decimal_text(earlier.line);
    if (*earlier.list != list_path) warning += std::string(kSameLabelNameList) + *earlier.list;
    return warning + std::string(kSameLabelNameEnd) + label_path;
}

ListOutcome run_one_list(Run run, const std::string& list_path, bool stop_after_first, const ListFiles& lists,
                         LabelNames& names) {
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
    std::uint64_t line_number = 0;
    do {
        const text::ListReader::Line line = next_line();
        ++line_number;
        // In bytes; a line longer than was kept is none.
        if (!label::is_accepted_number_text(line.length <= line.text.size() ? line.text : std::string_view(),
                                            label::ThirteenCount::kBytes)) {
            outcome.warned = labels.finish();  // the labels before it stay
            if (const std::string report = list_line_report(line, line_number); !report.empty())
                print_wrapped(run.console, report);
            run.console.print(kWrongLength);
            run.console.line_end();
            outcome.stopped = kListCut;
            return outcome;
        }
        // Refused before anything is written for it, as a sheet that would
        // be its list is; the labels before it stay.
        if (const std::string path = label_on_a_list(run.files, lists, line.text, output_directory); !path.empty()) {
            outcome.warned = labels.finish();
            print_wrapped(run.console, std::string(kProblemStart) + std::string(kSheetLine) +
                                           text::decimal_text(line_number) + std::string(kLabelIsList) + path);
            outcome.stopped = kUsage;
            return outcome;
        }
        std::string stem = label::file_stem_of(line.text);
        const std::string name = run.files.label_file_name(stem);
        if (const auto earlier = names.take(output_directory, std::move(stem), {line_number, &list_path}))
            labels.add(line.text, same_name_warning(line_number, *earlier, list_path, output_directory + name));
        else
            labels.add(line.text);
    } while (!stop_after_first && more_lines());
    outcome.warned = labels.finish();
    return outcome;
}

}  // namespace

int run_list_mode(Run run, const std::string& list_path, bool stop_after_first) {
    LabelNames names;
    const ListOutcome outcome =
        run_one_list(run, list_path, stop_after_first, list_files(run.files, {list_path}), names);
    return outcome.stopped != 0 ? outcome.stopped : finish_run(run.console, outcome.warned);
}

int run_lists(Run run, const std::vector<std::string>& list_paths) {
    const ListFiles lists = list_files(run.files, list_paths);
    LabelNames names;
    bool warned = false;
    for (const std::string& list_path : list_paths) {
        const ListOutcome outcome = run_one_list(run, list_path, false, lists, names);
        if (outcome.stopped != 0) return outcome.stopped;
        warned |= outcome.warned;
    }
    return finish_run(run.console, warned);
}

}  // namespace driver
