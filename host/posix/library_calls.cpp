#include "host/posix/library_calls.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <new>

#include "host/missing_library.h"

namespace host::posix {
namespace {

// Whether the run is short of memory: no room even to reserve addresses
// for a library larger than any it opens (each is a few hundred KiB). The
// loader's message cannot tell it ("failed to map segment from shared
// object" says the same of a damaged file, in the run's language) and it
// gives errno back as it found it.
bool short_of_memory() {
    constexpr std::size_t kProbeBytes = std::size_t{1} << 20;
    void* room = ::mmap(nullptr, kProbeBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) return errno == ENOMEM;
    ::munmap(room, kProbeBytes);
    return false;
}

}  // namespace

void* library_function(const char* library, const char* name) {
    // Opening a library already open gives its handle again, at the cost of
    // a reference the run never gives back: the library stays to the end.
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && short_of_memory()) throw std::bad_alloc();
    void* address = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (address == nullptr) throw MissingLibrary{library};
    return address;
}

}  // namespace host::posix
