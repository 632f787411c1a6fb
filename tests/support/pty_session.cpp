/*
 * Starts the program on the slave side of a pseudo terminal and drives it from the master side.
 * type() writes keys there, and the waits are what read the program's output, through
 * read_available(), into shown_. That text is never trimmed, so whatever was shown before a wait
 * began counts for it too. pid_ stays positive until wait_for_exit() has reaped the child, which
 * tells the destructor whether there is still a process to end.
 */
#include "tests/support/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"

namespace testing_support {

PtySession::PtySession(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                       unsigned short columns) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = columns;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    ::tcgetattr(slave, &initial_);
    // The command line and environment made before the fork: the child of
    // a threaded test may neither allocate nor lock before its exec.
    std::vector<std::string> words{program_path()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The inherited TERM is left out below, so the program finds exactly one, whatever terminal
    // the tests run from.
    std::vector<std::string> variables{"TERM=xterm"};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!std::string_view(*variable).starts_with("TERM=")) variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    // With the parent's copy closed, the master reports a hang-up once the program's side has let
    // go of the terminal.
    if (pid_ > 0) ::close(slave);
    if (pid_ == 0) {
        ::close(master_);
        // Makes the slave the controlling terminal of a new session as well as descriptors 0 to 2,
        // so an interrupt key typed at it can raise a signal in the program.
        if (::login_tty(slave) != 0) ::_exit(125);
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

// SIGKILL cannot be caught, so the wait after it ends even for a program stuck at a prompt, and no
// zombie is left.
PtySession::~PtySession() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

void PtySession::type(const std::string& keys) {
    std::string_view rest = keys;
    while (!rest.empty()) {
        const ssize_t n = ::write(master_, rest.data(), rest.size());
        if (n <= 0) throw std::runtime_error("write to terminal");
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Takes at most one chunk of 4096 bytes; a time-out or a failed read leaves shown_ as it was, and
// the callers watch the clock.
void PtySession::read_available(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) shown_.append(buffer, static_cast<std::size_t>(n));
}

bool PtySession::wait_for(const std::string& text, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The whole text is searched each round, since a match may be split between two reads.
    while (shown_.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        read_available(50);
    }
    return true;
}

bool PtySession::wait_for_raw_keys() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Output is read while waiting, so a program that prints a lot first is not held up by a full
    // terminal buffer.
    while ((terminal_settings().c_lflag & ICANON) != 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        read_available(10);
    }
    return true;
}

bool PtySession::wait_for_count(const std::string& text, std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::size_t seen = 0;
        // The search moves on by one byte, so overlapping matches count: "aa" is seen twice in
        // "aaa".
        for (auto at = shown_.find(text); at != std::string::npos; at = shown_.find(text, at + 1)) ++seen;
        if (seen >= count) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        read_available(50);
    }
}

int PtySession::wait_for_exit() {
    // Once the program has closed the terminal, poll reports a hang-up at
    // once, before the process can be reaped: the wait is by the clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        read_available(25);
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            // Picks up output that arrived between the last read and the end of the program.
            read_available(0);
            // An exit with 3 gives 3; an end by SIGTERM, signal 15, gives -15.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        }
        ::usleep(5000);
    }
    throw std::runtime_error("the program did not end");
}

void PtySession::send_signal(int signal) { ::kill(pid_, signal); }

termios PtySession::terminal_settings() const {
    termios settings{};
    ::tcgetattr(master_, &settings);
    return settings;
}

// Other control characters, the c_cflag bits and the line speeds may differ without making the
// modes unequal.
bool same_terminal_mode(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME];
}

}  // namespace testing_support
