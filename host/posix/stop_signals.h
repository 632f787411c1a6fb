// The notes left by signals, read by the console and the file system at
// their safe points. These are the one piece of process-wide mutable state:
// a signal handler can do nothing else safely.
#pragma once

namespace host::posix {

// Throws Interrupted when a stop signal has come.
void stop_if_signalled();

// A word that turns non-zero once a stop signal has come, for a library
// that takes a "cancel" flag and looks at it while it waits (libcups).
int* stop_flag();

// The socket a stop signal shuts down at once (-1: none), so that a
// library's wait on it that polls again after the signal (libcups waits a
// second for an early answer, deaf to EINTR) ends too. One at a time; it
// is unset before the socket is closed.
void shut_on_stop(int socket);

// How often a wait looks at the stop note: a signal that lands just before
// a blocking call would not interrupt it.
inline constexpr int kStopCheckMs = 100;
// Waits up to `timeout_ms` for `fd`; true when it is ready (or the call
// itself will report a failure). A signal ends the wait early.
bool wait_ready(int fd, short events, int timeout_ms);
// Waits until `fd` is ready, looking at the stop note every kStopCheckMs.
void wait_until_ready(int fd, short events);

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
