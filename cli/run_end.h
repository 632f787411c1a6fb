// The two endings every mode shares.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "printing/run.h"
#include "host/host_error.h"

namespace driver {

// Prints the closing message; the caller has closed the list file. The
// status says whether a label warned.
int finish_run(host::Console& console, bool warned);

// The report's line: "Error" number " at pgm-ctr:" location, as
// "Error 53  at pgm-ctr: 410 ". Built without taking memory, so it can be
// made ready for a run that runs out of it before it has a console.
struct FatalErrorText {
    std::array<char, 64> bytes{};
    std::size_t size = 0;
    std::string_view view() const { return {bytes.data(), size}; }
};
FatalErrorText fatal_error_line(const host::HostError& error);
// The same line between two LFs: the whole report, for the last words.
FatalErrorText fatal_error_report(const host::HostError& error);

// The report's line between two line ends, then a line that says in words
// what failed and on which file of `in_use` (none for memory).
int report_fatal_error(host::Console& console, const host::HostError& error, const FilesInUse* in_use);

// A console that could not write its text (host::Console::write_failure):
// the report of that failure, naming the file it went to, on the standard
// error (where it can be written), and the run's status: kFatalError for a
// run that would have ended complete or warned, whose console lost lines;
// any other status as it was.
int report_console_failure(host::Console& console, const host::ConsoleFailure& failure, int status);

}  // namespace driver
