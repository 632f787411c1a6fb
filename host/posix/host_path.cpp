#include "host/posix/host_path.h"

#include "text/path_name.h"

namespace host::posix {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string host_path(std::string_view program_path) {
    if (program_path.size() >= 2 && is_ascii_letter(program_path[0]) && program_path[1] == ':')
        program_path.remove_prefix(2);
    std::string path(program_path);
    // Most paths hold no "\\": a search finds that at once.
    for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) path[at] = '/';
    return path;
}

std::string parent_directory(std::string_view path) {
    const std::size_t name_at = text::file_name_start(path);  // a host path holds no "\" any more
    if (name_at <= 1) return std::string(path.substr(0, name_at));
    return std::string(path.substr(0, name_at - 1));
}

}  // namespace host::posix
