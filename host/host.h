// What the program entry needs from the host beyond the two interfaces: the
// process set-up, the real console and file system, the command line, and
// the stop signals. Each platform implements this in one file
// (host/posix/posix_host.cpp, host/windows/windows_host.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "host/desktop.h"
#include "host/file_system.h"

namespace host {

// Before anything else: standard input, output and error that were closed
// are opened on the null device, so no file the program opens can take
// their place (and receive console text).
void claim_standard_streams();

// The arguments after the program name, as UTF-8 texts.
std::vector<std::string> command_arguments(int argc, char** argv);

// From here on the stop signals (Ctrl-C, SIGTERM, a closed terminal, ...)
// only leave a note; the console and file system turn it into Interrupted
// at their next safe point.
void watch_for_stop_signals();
// The stop signal noted so far, or 0.
int stop_signal();
// Ends the process by the signal that stopped it, once everything has unwound.
[[noreturn]] void end_by_signal(int signal);

std::unique_ptr<Console> open_console();
std::unique_ptr<FileSystem> open_file_system();
// The random source, the browser and the stop wait of the page server.
std::unique_ptr<Desktop> open_desktop();

// Lets the user read the last message before a console window of the
// program's own closes (a program started by dropping a file onto it).
// Called once the console is gone and everything it held has been shown.
void hold_console_before_exit();

// Writes `text` to standard output as it is, with no buffer of its own: the
// last words of a run that has no console left (memory ran out).
void write_last_words(std::string_view text);

}  // namespace host
