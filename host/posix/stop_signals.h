// The note left by a stop signal. This is the one piece of process-wide
// mutable state: a signal handler can do nothing else safely.
#pragma once

namespace host::posix {

// The signal that asked the program to stop, or 0.
int pending_stop_signal();
// Throws Interrupted when a stop signal has come.
void stop_if_signalled();

}  // namespace host::posix
