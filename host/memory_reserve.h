// A little memory set aside at the start and given back when an allocation
// fails, so that the failure can still be reported: the exception that
// carries it and the report itself need a few bytes, and a run short of
// memory from its first step would otherwise end in std::terminate.
//
// Threads: set aside, set again and the console's flush are the main
// thread's (the run's); an allocation may fail on any thread.
#pragma once

#include <string_view>

namespace host {

// Called first thing in main. A failed allocation then frees the reserve
// and throws std::bad_alloc; once there is no reserve left to free, it
// writes `last_words` (the out-of-memory report) with `write` (the host's
// write_last_words, to standard output, with no buffer of its own) and
// ends the process with status 1 at once, the console's pending lines
// written first (flush_console_before_last_words). On any other thread
// than main's it throws std::bad_alloc then too, from the runtime's own
// emergency store: a label begun ahead hands its failure to the run's
// thread, in its turn.
void set_aside_memory_for_errors(std::string_view last_words, void (*write)(std::string_view text));

// Sets the reserve aside again once a failure has given it back (after
// the run let go of memory it held): whether there is one now. True where
// none was ever set aside (the tests).
bool restore_memory_for_errors();

// What the console holds and has not written goes out before the last
// words: `flush(context)` writes it with no allocation. Null for none (the
// console gone). From the main thread, which the console prints on.
void flush_console_before_last_words(void (*flush)(void* context), void* context);

}  // namespace host
