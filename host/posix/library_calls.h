// A shared library's functions looked up at their first call, in place of
// linking the library: the loader then neither maps it nor binds its
// symbols at every start (host/posix/expat_calls.cpp,
// host/posix/minizip_calls.cpp). The library stays open for the rest of
// the run. Throws host::MissingLibrary where the library cannot be opened
// or has no such function.
//
// Threads: any; each call site keeps what it found in a function-local
// static, whose first initialisation the language serialises.
#pragma once

#include <cstring>

namespace host::posix {

void* library_function(const char* library, const char* name);

// The function `name` of `library`, as the type F its header declares.
template <typename F>
F library_call(const char* library, const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* address = library_function(library, name);
    F call;
    std::memcpy(&call, &address, sizeof address);  // POSIX: a data pointer holds a function's
    return call;
}

}  // namespace host::posix
