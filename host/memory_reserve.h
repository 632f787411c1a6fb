// A little memory set aside at the start and given back when an allocation
// fails, so that the failure can still be reported: the exception that
// carries it and the report itself need a few bytes, and a run short of
// memory from its first step would otherwise end in std::terminate.
#pragma once

#include <string_view>

namespace host {

// Called first thing in main. A failed allocation then frees the reserve
// and throws std::bad_alloc; once there is no reserve left to free, it
// writes `last_words` (the out-of-memory report) to standard output and
// ends the process with status 1 at once.
void set_aside_memory_for_errors(std::string_view last_words);

}  // namespace host
