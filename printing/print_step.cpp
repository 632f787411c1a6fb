/*
 * Hands one finished PDF to the run's printers and turns the outcome into one wrapped console
 * message and an exit status. A queued or unsupported job prints its message and returns inside
 * the switch, while the other cases only set `why` and share the ending below it.
 */
#include "printing/print_step.h"

#include "host/console_lines.h"
#include "printing/print_texts.h"
#include "text/number_text.h"
#include "text/path_name.h"
#include "text/shown_text.h"

namespace driver {

int print_document(Run run, const PrinterUse& use, const std::string& path, const std::string& paper, double width,
                   double height) {
    using Kind = host::PrintOutcome::Kind;
    // Stands unless the run has printers, so a run without them ends in the same branch as a host
    // that reports kUnsupported.
    host::PrintOutcome outcome{Kind::kUnsupported, 0, use.printer(), {}};
    if (run.printers != nullptr) {
        const host::PrintJob job{use.printer(), path, path.substr(text::file_name_start(path)), paper, width, height};
        outcome = run.printers->print(job);
    }
    // Messages name the printer the outcome carries, not the one asked for, and later cases test
    // it for being empty.
    const std::string printer = text::shown_text(outcome.printer);
    std::string why;
    switch (outcome.kind) {
    case Kind::kQueued:
        print_wrapped(run.console, std::string(kPrinted) + text::decimal_text(static_cast<std::uint64_t>(outcome.job)) +
                                       std::string(kPrintedOn) + printer);
        return kCompleted;
    case Kind::kUnsupported:
        print_wrapped(run.console, std::string(kProblemStart) + std::string(kNoPrintingHere) + path);
        return kPrintFailed;
    // With no name to quote, the text speaks of a missing default printer instead.
    case Kind::kUnknownPrinter:
        why = printer.empty() ? std::string(kNoDefaultPrinter) : std::string(kNoSuchPrinter) + printer;
        break;
    case Kind::kNoLibrary: why = std::string(kNoPrintLibrary) + text::shown_text(outcome.reason); break;
    case Kind::kNoService: why = std::string(kNoPrintServer) + text::shown_text(outcome.reason); break;
    case Kind::kNoAnswer:
        why = std::string(kNoPrintServer) + text::shown_text(outcome.reason) + std::string(kNoPrintAnswerWait) +
              text::decimal_text(static_cast<std::uint64_t>(outcome.seconds)) + std::string(kNoPrintAnswerEnd);
        break;
    case Kind::kStopped: why = std::string(kPrinterStopped) + printer; break;
    case Kind::kRejected:
        why = (printer.empty() ? std::string(kNoPrintService)
                               : std::string(kJobRejected) + printer + std::string(kJobRejectedEnd)) +
              text::shown_text(outcome.reason);
        break;
    }
    // Reached only by the cases that break, each with `why` set.
    print_wrapped(run.console, std::string(kProblemStart) + why + std::string(kPdfKept) + path);
    return kPrintFailed;
}

}  // namespace driver
