// What the program entry needs from the host beyond the two interfaces: the
// real console and file system, the command line, and the stop signals.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/file_system.h"

namespace host {

// The arguments after the program name, as UTF-8 texts.
std::vector<std::string> command_arguments(int argc, char** argv);

// From here on Ctrl-C, SIGTERM and a closed terminal only leave a note; the
// console and file system turn it into Interrupted at their next safe point.
void watch_for_stop_signals();
// Ends the process by the signal that stopped it, once everything has unwound.
[[noreturn]] void end_by_signal(int signal);

std::unique_ptr<Console> open_console();
std::unique_ptr<FileSystem> open_file_system();

// Lets the user read the last message before a console window of the
// program's own closes (a program started by dropping a file onto it).
void hold_console_before_exit(Console& console);

}  // namespace host
