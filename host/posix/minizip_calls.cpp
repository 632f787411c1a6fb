// The functions of minizip the workbook reader calls, each bound to
// libminizip at its first call (host/posix/library_calls.h): a run that
// reads no .ods or .xlsx never loads it. Windows links minizip itself.
#include <unzip.h>

#include "host/posix/library_calls.h"

// Each wrapper defines a function that unzip.h declares, under the same name and signature, so
// callers link here and need not know the library is loaded at run time. Its local static keeps
// the address found, and arguments and result pass through unchanged.
constexpr host::posix::SharedLibrary kMinizip{"libminizip.so.1"};

unzFile ZEXPORT unzOpen2_64(const void* path, zlib_filefunc64_def* hooks) {
    // The type comes from the header, but the quoted name is unchecked by the compiler: a
    // misspelling shows only at run time. Initialising a local static is thread-safe, so
    // simultaneous first calls bind once.
    static const auto call = kMinizip.call<decltype(&unzOpen2_64)>("unzOpen2_64");
    return call(path, hooks);
}
int ZEXPORT unzClose(unzFile file) {
    static const auto call = kMinizip.call<decltype(&unzClose)>("unzClose");
    return call(file);
}
int ZEXPORT unzGetGlobalInfo64(unzFile file, unz_global_info64* info) {
    static const auto call = kMinizip.call<decltype(&unzGetGlobalInfo64)>("unzGetGlobalInfo64");
    return call(file, info);
}
int ZEXPORT unzLocateFile(unzFile file, const char* name, int case_sensitivity) {
    // A match becomes the handle's current file, which the calls below act on.
    static const auto call = kMinizip.call<decltype(&unzLocateFile)>("unzLocateFile");
    return call(file, name, case_sensitivity);
}
int ZEXPORT unzGetCurrentFileInfo64(unzFile file, unz_file_info64* info, char* name, uLong name_size, void* extra,
                                    uLong extra_size, char* comment, uLong comment_size) {
    static const auto call = kMinizip.call<decltype(&unzGetCurrentFileInfo64)>("unzGetCurrentFileInfo64");
    return call(file, info, name, name_size, extra, extra_size, comment, comment_size);
}
int ZEXPORT unzOpenCurrentFile(unzFile file) {
    static const auto call = kMinizip.call<decltype(&unzOpenCurrentFile)>("unzOpenCurrentFile");
    return call(file);
}
int ZEXPORT unzReadCurrentFile(unzFile file, voidp buffer, unsigned size) {
    // The count returned may be below `size`; 0 is the end, negative an error.
    static const auto call = kMinizip.call<decltype(&unzReadCurrentFile)>("unzReadCurrentFile");
    return call(file, buffer, size);
}
int ZEXPORT unzCloseCurrentFile(unzFile file) {
    // A checksum mismatch is reported here, once the whole entry was read, so the result matters.
    static const auto call = kMinizip.call<decltype(&unzCloseCurrentFile)>("unzCloseCurrentFile");
    return call(file);
}
