// Printing a finished PDF on a printer of the system's print service, as
// the driver sees it. The real printers are CUPS's (host/posix/
// cups_printers.cpp); Windows has none the program can print to without a
// viewer of its own (host/windows/windows_printers.cpp); tests supply their own.
//
// Threads: the run's own thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

// A document to print: its file, already complete and in place (printing
// reads it, never replaces it), and the size of its pages.
struct PrintJob {
    std::string printer;  // empty: the system's default printer
    std::string path;
    std::string title;    // the job's name in the queue
    std::string paper;    // "A4" or "Letter"; any other: a size of its own
    double width = 0, height = 0;  // mm, a page's
};

struct PrintOutcome {
    enum class Kind {
        kQueued,          // the printer has it: `job` is its number
        kUnknownPrinter,  // no printer of that name (or no default one)
        kStopped,         // the printer is stopped, or takes no jobs now
        kRejected,        // the print service refused the job: `reason`
        kNoService,       // no print service answers at `reason` (its address)
        kNoLibrary,       // the print service's library, `reason`, is not installed
        kUnsupported,     // this system has no printing the program can do
    };
    Kind kind = Kind::kQueued;
    int job = 0;
    std::string printer;  // the printer the outcome is about (the default's own name)
    std::string reason;   // the service's words, for kRejected
};

class Printers {
public:
    virtual ~Printers() = default;
    // Sends the file as one copy, at its own size: the page size the job
    // states, no scaling to the printer's page. Never throws for the
    // printer's refusal: that is the outcome.
    virtual PrintOutcome print(const PrintJob& job) = 0;
    // The printers there are, by name, in the print service's order; none
    // where it answers not, its library is missing or the system has no
    // printing the program can do. Never throws. Any thread, also while
    // another prints.
    virtual std::vector<std::string> names() { return {}; }
};

// The media a job asks for, in CUPS's words: "A4", "Letter", or a size of
// its own, "Custom.57x32mm".
std::string print_media(const PrintJob& job);

std::unique_ptr<Printers> open_printers();

}  // namespace host
