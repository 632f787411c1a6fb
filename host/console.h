// The text console and keyboard, as the driver sees them. The real console is
// in host/posix (or host/windows); tests supply their own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/host_error.h"

namespace host {

// A write of the console's text that failed: its error, at kAtConsoleWrite,
// and the file the text went to as the system names it ("/home/ana/log.txt";
// empty where it cannot tell).
struct ConsoleFailure {
    HostError error;
    std::string file;
};

class Console {
public:
    virtual ~Console() = default;
    // Clears the screen and puts the cursor at the top left.
    virtual void clear_screen() = 0;
    // Writes one piece at the cursor under the 80-column fit rule: a piece of
    // at most 80 characters that would run past column 80 starts on a new
    // line; a longer one wraps after column 80. Texts are UTF-8. Where the
    // text goes to no terminal, no row breaks but at line_end().
    virtual void print(std::string_view piece) = 0;
    // Writes text at the cursor without the fit rule (the prompt).
    virtual void print_plain(std::string_view text) = 0;
    // The columns a message's row may fill: the terminal's width, read now
    // (a window may have been resized); 0 where the text goes to no terminal
    // (a pipe, a file), where every message is one line.
    virtual std::size_t message_columns() = 0;
    // Writes one row of a message with neither the fit rule nor wrapping
    // (its caller broke it for message_columns()).
    virtual void print_row(std::string_view row) = 0;
    virtual void line_end() = 0;
    // The pieces one after another, each as print() writes it, then
    // line_end(): a console may write them in one go where that shows the same.
    virtual void print_line(std::span<const std::string_view> pieces) {
        for (std::string_view piece : pieces) print(piece);
        line_end();
    }
    // One typed line, at most 255 characters; the cursor then moves to a new
    // line. A closed input gives the empty line.
    virtual std::string read_line() = 0;
    // From now on the text goes to the standard error, leaving the standard
    // output to a document written there (a sheet to "-").
    virtual void keep_standard_output_free() = 0;
    // Writes out what the console gathers now, to a pipe or file too: a
    // line another program waits for (the page server's address).
    virtual void show_now() {}
    // The first write of the console's text that failed (a full disk, an
    // I/O error), where one did: the text from there on is dropped, and
    // the run goes on (its files are what counts). A reader that went away
    // (a closed pipe: `labelgen l.txt | head`) is no failure, its text just
    // dropped too. keep_standard_output_free() then writes to the standard
    // error afresh, the failure kept.
    virtual std::optional<ConsoleFailure> write_failure() const { return std::nullopt; }
};

}  // namespace host
