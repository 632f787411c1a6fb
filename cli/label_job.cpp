/*
 * Makes one label file from a number text and tells of it on the console, with the progress line
 * once the file is created and a warning after the writing if the number is not valid. The number
 * and the path are worked out once; a retry repeats only the creation and the writing.
 */
#include "cli/label_job.h"

#include <string>

#include "cli/console_texts.h"
#include "cli/not_valid_report.h"
#include "number/ean13_number.h"
#include "document/label_file.h"

namespace driver {

bool run_label_job(Run run, std::string_view isbn_text, std::string_view output_directory, label::LabelWriter& writer,
                   const RetryLabel& retry) {
    const label::Ean13Number number = label::make_ean13_number(isbn_text);
    const std::string path = label_path(run.files, output_directory, number.file_stem);
    // Noted before the creation, so the run knows the path even when creating the file fails.
    run.note_output(path);
    // The flag lives outside the attempts: a creation that fails shows no progress line, and a
    // write that fails after it does not bring a second.
    for (bool shown = false;;) {
        try {
            const auto file = label::create_label_file(run.files, path);
            if (!shown) print_progress_line(run.console, path, number);
            shown = true;
            writer.write(*file, number);
            break;
        } catch (...) {
            // Without a retry, or when it answers false, the same exception goes on to the caller.
            if (!retry || !retry(std::current_exception())) throw;  // the failed file is gone by now
        }
    }

    if (number.valid) return false;
    print_isbn_warning(run.console, number);
    return true;
}

std::string label_path(host::FileSystem& files, std::string_view output_directory, std::string_view file_stem) {
    const std::string name = files.label_file_name(file_stem);
    std::string path;
    path.reserve(output_directory.size() + name.size());  // one allocation for the whole path
    path.append(output_directory).append(name);
    return path;
}

void print_progress_line(host::Console& console, std::string_view path, const label::Ean13Number& number) {
    const std::string_view pieces[] = {kMaking, path, kEanStart, number.left_group, " ", number.right_group};
    console.print_line(pieces);
}

void print_isbn_warning(host::Console& console, const label::Ean13Number& number) {
    console.print(kWarning);
    for (const std::string& piece : not_valid_pieces(number.isbn_text, number)) console.print(piece);
    console.line_end();
}

}  // namespace driver
