// The note left by Ctrl-C, Ctrl-Break or a closed console window.
#pragma once

#include <windows.h>

namespace host::windows {

// Signalled once a stop has been asked for; a wait for a key includes it.
HANDLE stop_event();
// Throws Interrupted when a stop has been asked for.
void stop_if_signalled();

}  // namespace host::windows
