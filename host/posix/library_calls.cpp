#include "host/posix/library_calls.h"

#include <dlfcn.h>

#include "host/missing_library.h"

namespace host::posix {

void* library_function(const char* library, const char* name) {
    // Opening a library already open gives its handle again, at the cost of
    // a reference the run never gives back: the library stays to the end.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    void* address = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (address == nullptr) throw MissingLibrary{library};
    return address;
}

}  // namespace host::posix
