// The file-system floor of a list run: the same number of files of a label's
// size, and nothing else.
//   floor new DIR COUNT       per file: exclusive create, one write, close
//   floor replace DIR COUNT   per file: temporary beside it, write, close, rename over it
//   floor unnamed DIR COUNT   per file: unnamed file in DIR, write, link under its name, close
//   floor unnamed-replace DIR COUNT
//                             per file: unnamed file, write, link under its name (taken),
//                             link under a temporary name, rename over the name, close
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool fail(const std::string& what) {
    std::perror(what.c_str());
    return false;
}

bool write_all(int fd, const std::string& buffer) {
    return ::write(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size());
}

bool named(const std::string& dir, const char* name, bool replace, const std::string& buffer) {
    const std::string target = dir + name;
    const std::string written = replace ? dir + "/." + (name + 1) + ".tmp" : target;
    const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || !write_all(fd, buffer) || ::close(fd) != 0) return fail(written);
    if (replace && ::rename(written.c_str(), target.c_str()) != 0) return fail(target);
    return true;
}

bool unnamed(const std::string& dir, const char* name, bool replace, const std::string& buffer) {
    const std::string target = dir + name;
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 || !write_all(fd, buffer)) return fail(dir);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        if (!replace || errno != EEXIST) return fail(target);
        const std::string temporary = dir + "/." + (name + 1) + ".tmp";
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0 ||
            ::rename(temporary.c_str(), target.c_str()) != 0)
            return fail(temporary);
    }
    return ::close(fd) == 0 || fail(target);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "new" && mode != "replace" && mode != "unnamed" && mode != "unnamed-replace") {
        std::fprintf(stderr, "usage: floor new|replace|unnamed|unnamed-replace DIR COUNT\n");
        return 2;
    }
    const std::string dir = argv[2];
    const long count = std::atol(argv[3]);
    const std::string buffer(1850, 'x');  // a label is 1576 to 2001 bytes
    char name[64];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/%08ld.pdf", i);
        const bool ok = mode.starts_with("unnamed") ? unnamed(dir, name, mode == "unnamed-replace", buffer)
                                                    : named(dir, name, mode == "replace", buffer);
        if (!ok) return 1;
    }
    return 0;
}
