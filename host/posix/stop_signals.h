// The notes left by signals, read by the console and the file system at
// their safe points. These are the one piece of process-wide mutable state:
// a signal handler can do nothing else safely.
#pragma once

namespace host::posix {

// Throws Interrupted when a stop signal has come.
void stop_if_signalled();

// Ctrl-Z while a line is typed: a note instead of the stop, so the terminal
// is given back first. Noted only between watch_for_suspend() and
// stop_watching_for_suspend(), while the keyboard is raw.
void watch_for_suspend();
void stop_watching_for_suspend();
// True once after a Ctrl-Z was noted.
bool take_suspend_note();
// Stops the process as Ctrl-Z would have; returns once it is continued.
void suspend_now();

}  // namespace host::posix
