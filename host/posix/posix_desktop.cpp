// The page server's host services on Linux: getrandom(), xdg-open, and the
// wait for a stop signal.
#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/desktop.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/posix/stop_signals.h"

extern char** environ;

namespace host::posix {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

class PosixDesktop final : public Desktop {
public:
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        while (count > 0) {
            const ssize_t n = ::getrandom(bytes, count, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw HostError{kOtherFileError, kAtMemory};
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }

    void open_in_browser(const std::string& url) override {
        if (set("LABELGEN_NO_BROWSER") || (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))) return;
        // xdg-open's own output (a browser's notes) stays off the console.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "xdg-open";
        std::string address = url;
        char* arguments[] = {program, address.data(), nullptr};
        // Not waited for: where no browser runs yet, xdg-open may wait for the
        // one it starts. Its status says nothing the server acts on.
        pid_t child = 0;
        ::posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
    }

    void wait_for_stop() override {
        for (;;) {
            stop_if_signalled();
            ::usleep(kStopCheckMs * 1000);
        }
    }
};

}  // namespace
}  // namespace host::posix

namespace host {

std::unique_ptr<Desktop> open_desktop() { return std::make_unique<posix::PosixDesktop>(); }

}  // namespace host
