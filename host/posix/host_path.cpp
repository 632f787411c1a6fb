#include "host/posix/host_path.h"

#include <cerrno>

#include "host/host_error.h"

namespace host::posix {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string host_path(std::string_view program_path) {
    if (program_path.size() >= 2 && is_ascii_letter(program_path[0]) && program_path[1] == ':')
        program_path.remove_prefix(2);
    std::string path(program_path);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string parent_directory(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return "";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

int error_number_for(int errno_value) {
    switch (errno_value) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return kAccessRefused;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENOMEM: return kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EROFS: return kWriteProtected;
    case ENXIO:
    case ENODEV: return kDriveNotReady;
    case EIO: return kDeviceIoError;
    default: return kOtherFileError;
    }
}

}  // namespace host::posix
