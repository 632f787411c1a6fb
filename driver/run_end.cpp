/*
 * Ends a run by printing its last text and giving the matching exit status. The fatal report
 * exists twice, printed through a console or built in a fixed buffer, and the wording of the two
 * has to be kept in step.
 */
#include "driver/run_end.h"

#include "driver/console_texts.h"
#include "text/number_text.h"

namespace driver {

int finish_run(host::Console& console, bool warned) {
    console.print(kClosingMessage);
    console.line_end();
    return warned ? kWarned : kCompleted;
}

int report_fatal_error(host::Console& console, const host::HostError& error) {
    console.line_end();
    console.print("Error");
    console.print(text::number_text(error.number) + " ");
    console.print(" at pgm-ctr:");
    console.print(text::number_text(error.location) + " ");
    console.line_end();
    return kFatalError;
}

FatalErrorText fatal_error_text(const host::HostError& error) {
    FatalErrorText text;
    char* at = text.bytes.data();
    // Copies a piece and moves the write position past it, with no bounds check. The fixed pieces
    // take 21 of the 64 bytes, leaving 43 for both numbers.
    auto put = [&at](std::string_view piece) { at = piece.copy(at, piece.size()) + at; };
    put("\nError");
    at = text::put_number_text(at, error.number);
    put("  at pgm-ctr:");
    at = text::put_number_text(at, error.location);
    put(" \n");
    text.size = static_cast<std::size_t>(at - text.bytes.data());
    return text;
}

}  // namespace driver
