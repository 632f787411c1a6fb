// The file-system floor of a list run: the same number of files of a label's
// size, and nothing else.
//   floor new DIR COUNT      per file: exclusive create, one write, close
//   floor replace DIR COUNT  per file: temporary beside it, write, close, rename over it
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "new") != 0 && std::strcmp(argv[1], "replace") != 0)) {
        std::fprintf(stderr, "usage: floor new|replace DIR COUNT\n");
        return 2;
    }
    const bool replace = std::strcmp(argv[1], "replace") == 0;
    const std::string dir = argv[2];
    const long count = std::atol(argv[3]);
    const std::string buffer(1850, 'x');  // a label is 1576 to 2001 bytes
    char name[64];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/%08ld.pdf", i);
        const std::string target = dir + name;
        const std::string written = replace ? dir + "/." + (name + 1) + ".tmp" : target;
        const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()) ||
            ::close(fd) != 0) {
            std::perror(written.c_str());
            return 1;
        }
        if (replace && ::rename(written.c_str(), target.c_str()) != 0) {
            std::perror(target.c_str());
            return 1;
        }
    }
    return 0;
}
