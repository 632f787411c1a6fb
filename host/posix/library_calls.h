// A shared library's functions looked up at their first call, in place of
// linking the library: the loader then neither maps it nor binds its
// symbols at every start (host/posix/expat_calls.cpp,
// host/posix/minizip_calls.cpp, host/posix/cups_printers.cpp). The
// library stays open for the rest of the run. Throws host::MissingLibrary
// where the library cannot be opened or has no such function, and
// std::bad_alloc where it could not be loaded for want of memory (the
// run's usual report of that, not a library missing).
//
// Threads: any; each call site keeps what it found in a function-local
// static, whose first initialisation the language serialises.
#pragma once

#include <cstring>

namespace host::posix {

void* library_function(const char* library, const char* name);

// A library by its soname, the ABI the header of its functions describes.
struct SharedLibrary {
    const char* soname;

    // The function `name`, as the type F its header declares.
    template <typename F>
    F call(const char* name) const {
        static_assert(sizeof(F) == sizeof(void*));
        void* address = library_function(soname, name);
        F function;
        std::memcpy(&function, &address, sizeof address);  // POSIX: a data pointer holds a function's
        return function;
    }
};

}  // namespace host::posix
