// The functions of zlib the documents call (a sheet's page streams, a PNG's
// chunk sums), each bound to libz at its first call
// (host/posix/library_calls.h): a cover or a label never loads it. Windows
// links zlib itself.
#include <zlib.h>

#include "host/missing_library.h"
#include "host/posix/library_calls.h"

constexpr host::posix::SharedLibrary kZlib{host::kZlibLibrary};

int ZEXPORT deflateInit_(z_streamp stream, int level, const char* version, int stream_size) {
    static const auto call = kZlib.call<decltype(&deflateInit_)>("deflateInit_");
    return call(stream, level, version, stream_size);
}
int ZEXPORT deflate(z_streamp stream, int flush) {
    static const auto call = kZlib.call<decltype(&deflate)>("deflate");
    return call(stream, flush);
}
int ZEXPORT deflateReset(z_streamp stream) {
    static const auto call = kZlib.call<decltype(&deflateReset)>("deflateReset");
    return call(stream);
}
int ZEXPORT deflateEnd(z_streamp stream) {
    static const auto call = kZlib.call<decltype(&deflateEnd)>("deflateEnd");
    return call(stream);
}
uLong ZEXPORT deflateBound(z_streamp stream, uLong source_size) {
    static const auto call = kZlib.call<decltype(&deflateBound)>("deflateBound");
    return call(stream, source_size);
}
uLong ZEXPORT crc32(uLong crc, const Bytef* bytes, uInt size) {
    static const auto call = kZlib.call<decltype(&crc32)>("crc32");
    return call(crc, bytes, size);
}
