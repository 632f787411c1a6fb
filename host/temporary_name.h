// The names of the temporary files labels, sheets and covers are written
// into where a name is needed before they are complete: ".NAME.PID-N.tmp"
// beside the file NAME, a name no label can have that says which process
// made it (PID) and which of its files it is (N). A run killed at the wrong
// moment leaves one behind; the next run in that folder removes those of
// processes no longer running, untouched for kLeftoverAgeSeconds, and no other file.
// The age keeps a live run's file where its process cannot be seen (a run
// on another machine sharing the folder, or in another PID namespace): no
// run leaves a temporary file untouched that long while it still needs it.
//
// Threads: plain functions, from any thread.
#pragma once

#include <string_view>

namespace host {

inline constexpr long kLeftoverAgeSeconds = 10 * 60;

// The process id in `file_name` (a name alone, no directory) where it is
// of that pattern exactly: a dot, a NAME of one character or more, a dot,
// the PID and N as decimal numbers without leading zeros (0 alone
// aside) joined by "-", and ".tmp". 0 for every other name.
unsigned long temporary_name_owner(std::string_view file_name);

}  // namespace host
