/*
 * Builds the closing message and the fatal error report, and gives the status that goes with each.
 * The report's first line is put together in a fixed buffer, apart from any console, and the
 * console report then adds a sentence in words, with the file's path where one is known.
 */
#include "cli/run_end.h"

#include "host/console_lines.h"
#include "cli/console_texts.h"
#include "text/number_text.h"

namespace driver {

int finish_run(host::Console& console, bool warned) {
    console.print(kClosingMessage);
    console.line_end();
    return warned ? kWarned : kCompleted;
}

namespace {

// The file a failure at `location` was about: the list for the list's
// steps, the label, sheet or cover for the others; none for memory.
const std::string* file_of(int location, const FilesInUse* in_use) {
    // The result points into `in_use`, so it is valid only as long as that record is.
    if (in_use == nullptr || location == host::kAtMemory) return nullptr;
    // Whole division groups locations by hundreds: 410 and 499 both give 4. A location in the list
    // opening's group takes the list's path, any other the output's.
    const std::string& path = location / 100 == host::kAtListOpen / 100 ? in_use->list : in_use->output;
    return path.empty() ? nullptr : &path;
}

}  // namespace

int report_fatal_error(host::Console& console, const host::HostError& error, const FilesInUse* in_use) {
    console.line_end();
    console.print(fatal_error_line(error).view());
    console.line_end();
    std::string words = std::string(kErrorWordsStart) + std::string(error_words(error.number));
    // Memory can run out at any step, so the error number rules out a file here even where the
    // location would name one.
    const std::string* path = error.number == host::kOutOfMemory ? nullptr : file_of(error.location, in_use);
    words += path != nullptr ? std::string(kErrorFileStart) + *path : std::string(kErrorWordsEnd);
    print_wrapped(console, words);
    return kFatalError;
}

int report_console_failure(host::Console& console, const host::ConsoleFailure& failure, int status) {
    // Must precede the report, which would otherwise be printed while standard output is still in
    // use.
    console.keep_standard_output_free();
    FilesInUse in_use;
    in_use.output = failure.file;
    report_fatal_error(console, failure.error, &in_use);
    console.show_now();
    return status == kCompleted || status == kWarned ? kFatalError : status;
}

FatalErrorText fatal_error_line(const host::HostError& error) {
    FatalErrorText text;
    char* at = text.bytes.data();
    // Copies a piece and moves `at` past it, with no terminating zero. Nothing checks the room, so
    // all pieces together must fit the 64 bytes, with two to spare for fatal_error_report.
    auto put = [&at](std::string_view piece) { at = piece.copy(at, piece.size()) + at; };
    put(kErrorWord);
    at = text::put_number_text(at, error.number);
    put(" ");
    put(kErrorAt);
    at = text::put_number_text(at, error.location);
    put(" ");
    text.size = static_cast<std::size_t>(at - text.bytes.data());
    return text;
}

FatalErrorText fatal_error_report(const host::HostError& error) {
    const FatalErrorText line = fatal_error_line(error);
    FatalErrorText report;
    report.bytes[0] = '\n';
    line.view().copy(report.bytes.data() + 1, line.size);
    report.bytes[line.size + 1] = '\n';
    // A line of 26 bytes fills places 1 to 26, between LFs at 0 and 27, for a size of 28.
    report.size = line.size + 2;
    return report;
}

}  // namespace driver
