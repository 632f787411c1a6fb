// The host services of host/host.h on POSIX, and the signal notes.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <type_traits>

#include "host/host.h"
#include "host/posix/posix_console.h"
#include "host/posix/linux_file_system.h"
#include "host/posix/stop_signals.h"

namespace host::posix {
namespace {

// Lock-free, so both safe in a handler and read by the threads that begin
// labels ahead.
std::atomic<int> g_stop_signal = 0;
static_assert(std::atomic<int>::is_always_lock_free);
volatile std::sig_atomic_t g_suspend_noted = 0;
// The same note as a plain flag, for a library's "cancel" word (libcups).
volatile std::sig_atomic_t g_stop_flag = 0;
static_assert(std::is_same_v<std::sig_atomic_t, int>);

// A socket a stop shuts down (shut_on_stop); -1 for none.
std::atomic<int> g_stop_socket = -1;
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_stop_signal(int signal) {
    g_stop_signal = signal;
    g_stop_flag = 1;
    // shutdown() is async-signal-safe; the socket's wait then ends at once.
    if (const int socket = g_stop_socket.load(); socket >= 0) ::shutdown(socket, SHUT_RDWR);
}
extern "C" void note_suspend(int) { g_suspend_noted = 1; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// No SA_RESTART: a blocked read, write or wait returns to look at the note.
void set_handler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
}

bool ignored(int signal) {
    struct sigaction old_action {};
    sigaction(signal, nullptr, &old_action);
    return old_action.sa_handler == SIG_IGN;
}

bool g_suspend_watched = false;

}  // namespace

int* stop_flag() {
    // libcups reads the word between its polls, each an opaque call, so it
    // sees the handler's write without the qualifier.
    return const_cast<int*>(&g_stop_flag);
}

void shut_on_stop(int socket) { g_stop_socket = socket; }

void stop_if_signalled() {
    if (const int signal = g_stop_signal.load(); signal != 0) throw Interrupted{signal};
}

bool wait_ready(int fd, short events, int timeout_ms) {
    pollfd ready{fd, events, 0};
    const int n = ::poll(&ready, 1, timeout_ms);
    return n > 0 || (n < 0 && errno != EINTR);
}

void wait_until_ready(int fd, short events) {
    for (;;) {
        stop_if_signalled();
        if (wait_ready(fd, events, kStopCheckMs)) return;
    }
}

void watch_for_suspend() {
    // A shell without job control has its children ignore Ctrl-Z: so do we.
    g_suspend_watched = !ignored(SIGTSTP);
    if (g_suspend_watched) set_handler(SIGTSTP, note_suspend);
}

void stop_watching_for_suspend() {
    if (g_suspend_watched) std::signal(SIGTSTP, SIG_DFL);
    g_suspend_watched = false;
    g_suspend_noted = 0;
}

bool take_suspend_note() {
    if (g_suspend_noted == 0) return false;
    g_suspend_noted = 0;
    return true;
}

void suspend_now() {
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);  // stops here until SIGCONT
    set_handler(SIGTSTP, note_suspend);
}

}  // namespace host::posix

namespace host {

void claim_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open() takes the lowest free descriptor, which is this one; should
        // it not, there is no safe way on.
        if (null != fd) std::_Exit(1);
    }
}

std::vector<std::string> command_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void watch_for_stop_signals() {
    // A console that went away is no reason to stop writing labels.
    std::signal(SIGPIPE, SIG_IGN);
    // Past a file size limit a write fails (and is reported) instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal : posix::kStopSignals) {
        if (posix::ignored(signal)) continue;  // e.g. a background job keeps ignoring Ctrl-C
        posix::set_handler(signal, posix::note_stop_signal);
    }
}

int stop_signal() { return posix::g_stop_signal.load(); }

void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

std::unique_ptr<Console> open_console() { return std::make_unique<posix::PosixConsole>(); }
std::unique_ptr<FileSystem> open_file_system() { return std::make_unique<posix::LinuxFileSystem>(); }

void hold_console_before_exit() {
    // A terminal window on a POSIX desktop is held open by its launcher.
}

void write_last_words(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n <= 0 && errno != EINTR) return;
        if (n > 0) text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace host
