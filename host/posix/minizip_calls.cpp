// The functions of minizip the workbook reader calls, each bound to
// libminizip at its first call (host/posix/library_calls.h): a run that
// reads no .ods or .xlsx never loads it. Windows links minizip itself.
#include <unzip.h>

#include "host/posix/library_calls.h"

namespace {

// The library's soname: the ABI unzip.h describes.
constexpr const char* kMinizip = "libminizip.so.1";

template <typename F>
F minizip(const char* name) {
    return host::posix::library_call<F>(kMinizip, name);
}

}  // namespace

unzFile ZEXPORT unzOpen2_64(const void* path, zlib_filefunc64_def* hooks) {
    static const auto call = minizip<decltype(&unzOpen2_64)>("unzOpen2_64");
    return call(path, hooks);
}
int ZEXPORT unzClose(unzFile file) {
    static const auto call = minizip<decltype(&unzClose)>("unzClose");
    return call(file);
}
int ZEXPORT unzGetGlobalInfo64(unzFile file, unz_global_info64* info) {
    static const auto call = minizip<decltype(&unzGetGlobalInfo64)>("unzGetGlobalInfo64");
    return call(file, info);
}
int ZEXPORT unzLocateFile(unzFile file, const char* name, int case_sensitivity) {
    static const auto call = minizip<decltype(&unzLocateFile)>("unzLocateFile");
    return call(file, name, case_sensitivity);
}
int ZEXPORT unzOpenCurrentFile(unzFile file) {
    static const auto call = minizip<decltype(&unzOpenCurrentFile)>("unzOpenCurrentFile");
    return call(file);
}
int ZEXPORT unzReadCurrentFile(unzFile file, voidp buffer, unsigned size) {
    static const auto call = minizip<decltype(&unzReadCurrentFile)>("unzReadCurrentFile");
    return call(file, buffer, size);
}
int ZEXPORT unzCloseCurrentFile(unzFile file) {
    static const auto call = minizip<decltype(&unzCloseCurrentFile)>("unzCloseCurrentFile");
    return call(file);
}
