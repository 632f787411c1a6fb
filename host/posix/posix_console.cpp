#include "host/posix/posix_console.h"

#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "host/host.h"
#include "host/memory_reserve.h"
#include "text/line_editor.h"
#include "host/posix/linux_file_system.h"
#include "host/posix/stop_signals.h"

namespace host::posix {
namespace {

constexpr std::size_t kOutputBuffer = 64 * 1024;
constexpr int kEscapePauseMs = 50;

// Raw keys for as long as one line is typed. Ctrl-C still raises SIGINT,
// which unwinds through here and gives the terminal back as it was; Ctrl-Z
// gives it back before the program stops and takes raw keys again after.
class RawKeyboard {
public:
    explicit RawKeyboard(int fd) : fd_(fd) {
        active_ = ::tcgetattr(fd_, &saved_) == 0;
        if (!active_) return;
        go_raw();
        watch_for_suspend();
    }
    ~RawKeyboard() {
        if (!active_) return;
        stop_watching_for_suspend();
        ::tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawKeyboard(const RawKeyboard&) = delete;
    RawKeyboard& operator=(const RawKeyboard&) = delete;

    void suspend() {
        if (!active_) return;
        ::tcsetattr(fd_, TCSANOW, &saved_);
        suspend_now();
        ::tcgetattr(fd_, &saved_);  // the mode the shell gives back
        go_raw();
    }

private:
    void go_raw() {
        termios raw = saved_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(fd_, TCSANOW, &raw);
    }

    int fd_;
    termios saved_{};
    bool active_ = false;
};

bool is_pipe(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

int screen_rows() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 1) return size.ws_row;
    return 25;
}

// The file descriptor `fd` is open on, as the system names it (a pipe's or
// socket's name is none: "").
std::string file_of(int fd) {
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string name(PATH_MAX, '\0');
    const ssize_t size = ::readlink(link, name.data(), name.size());
    if (size <= 0 || name[0] != '/') return {};
    name.resize(static_cast<std::size_t>(size));
    return name;
}

// Reads into `buffer`; 0 at the end of input. A stop signal ends the wait.
std::size_t read_input(char* buffer, std::size_t size) {
    for (;;) {
        wait_until_ready(STDIN_FILENO, POLLIN);
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR || errno == EAGAIN) continue;
        return 0;  // an input that fails is an input that ended
    }
}

}  // namespace

PosixConsole::PosixConsole()
    : out_(STDOUT_FILENO),
      output_is_terminal_(::isatty(STDOUT_FILENO) == 1),
      input_is_terminal_(::isatty(STDIN_FILENO) == 1),
      output_can_block_(output_is_terminal_ || is_pipe(STDOUT_FILENO)),
      screen_("\n", output_is_terminal_ ? text::kScreenColumns : text::kEndlessRow) {
    // Room for all that waits to go out, taken now: a run short of memory
    // later still gets its progress lines out.
    pending_output_.reserve(2 * kOutputBuffer);
    flush_console_before_last_words(flush_before_last_words, this);
}

PosixConsole::~PosixConsole() {
    try {
        if (scroll_region_set_) pending_output_ += "\x1b" "7\x1b[r\x1b" "8";  // whole screen back, cursor kept
        // On the way out after a stop signal, only what goes out at once:
        // an output that does not take it is not waited for.
        flush(stop_signal() == 0 ? Flush::kWaiting : Flush::kNoWait);
    } catch (...) {
        flush(Flush::kNoWait);  // a stop during the last wait, or no memory left
    }
    flush_console_before_last_words(nullptr, nullptr);
}

void PosixConsole::keep_standard_output_free() {
    flush();
    out_ = STDERR_FILENO;
    output_is_terminal_ = ::isatty(STDERR_FILENO) == 1;
    output_can_block_ = output_is_terminal_ || is_pipe(STDERR_FILENO);
    output_gone_ = false;
    screen_.set_columns(output_is_terminal_ ? text::kScreenColumns : text::kEndlessRow);
}

void PosixConsole::flush(Flush how) {
    std::string_view rest = pending_output_;
    // What went out leaves the buffer, also when a stop signal ends the wait.
    struct Written {
        std::string& pending;
        const std::string_view& rest;
        ~Written() { pending.erase(0, pending.size() - rest.size()); }
    } written{pending_output_, rest};
    while (!rest.empty() && !output_gone_) {
        // Where a write can block (a pipe, a terminal), wait for room first
        // and write no more than is sure to fit, so a stop signal is seen.
        std::size_t size = rest.size();
        if (output_can_block_) {
            if (how == Flush::kWaiting) wait_until_ready(out_, POLLOUT);
            else if (!wait_ready(out_, POLLOUT, 0)) break;
            size = std::min<std::size_t>(size, PIPE_BUF);
        }
        const ssize_t n = ::write(out_, rest.data(), size);
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            if (how == Flush::kWaiting) stop_if_signalled();
            else break;
        } else if (!(n < 0 && errno == EAGAIN)) {
            // A console that cannot take its text: the labels are what
            // counts. A reader gone is no failure; anything else is told at
            // the run's end.
            const int error = n < 0 ? errno : ENOSPC;
            output_gone_ = true;
            if (error != EPIPE && !failure_) failure_ = ConsoleFailure{{error_number_for(error), kAtConsoleWrite}, file_of(out_)};
        }
    }
    // What cannot go out any more is not kept either.
    if (how == Flush::kNoWait || output_gone_) rest = {};
}

void PosixConsole::flush_before_last_words(void* console) {
    auto& self = *static_cast<PosixConsole*>(console);
    std::string_view rest = self.pending_output_;
    while (!rest.empty() && !self.output_gone_) {
        const ssize_t n = ::write(self.out_, rest.data(), rest.size());
        if (n > 0) rest.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR && stop_signal() == 0)) break;
    }
}

void PosixConsole::flush_if_full() {
    if (pending_output_.size() >= kOutputBuffer) flush();
}

void PosixConsole::clear_screen() {
    if (output_is_terminal_) {
        const int bottom = std::min(24, screen_rows() - 1);
        pending_output_ += "\x1b[1;" + std::to_string(bottom) + "r\x1b[H\x1b[2J";
        scroll_region_set_ = true;
        flush();
    }
    screen_.home();
}

void PosixConsole::print(std::string_view piece) {
    screen_.print(pending_output_, piece);
    flush_if_full();
}

void PosixConsole::print_plain(std::string_view text) {
    screen_.print_plain(pending_output_, text);
    flush_if_full();
}

std::size_t PosixConsole::message_columns() {
    if (!output_is_terminal_) return 0;
    winsize size{};
    if (::ioctl(out_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return text::kScreenColumns;
}

void PosixConsole::print_row(std::string_view row) {
    screen_.print_row(pending_output_, row);
    flush_if_full();
}

void PosixConsole::print_line(std::span<const std::string_view> pieces) {
    screen_.print_line(pending_output_, pieces);
    flush_after_line();
}

void PosixConsole::line_end() {
    screen_.line_end(pending_output_);
    flush_after_line();
}

void PosixConsole::flush_after_line() {
    if (output_is_terminal_) flush();
    else flush_if_full();
}

std::string PosixConsole::read_line() {
    flush();
    std::string line = input_is_terminal_ ? read_keys() : read_plain_line();
    line_end();
    return line;
}

std::string PosixConsole::read_keys() {
    RawKeyboard raw(STDIN_FILENO);
    text::LineEditor editor;
    char buffer[256];
    for (;;) {
        stop_if_signalled();
        if (take_suspend_note()) {
            flush();
            raw.suspend();
            // Back after Ctrl-Z and fg: the shell has written below the
            // prompt, so the prompt and the line so far come again.
            const std::string row = screen_.row();
            screen_.line_end(pending_output_);
            screen_.print_plain(pending_output_, row);
            flush();
            continue;
        }
        const int wait = editor.waiting_after_escape() ? kEscapePauseMs : kStopCheckMs;
        pollfd ready{STDIN_FILENO, POLLIN, 0};
        const int n = ::poll(&ready, 1, wait);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            if (editor.waiting_after_escape()) {
                screen_.erase(pending_output_, editor.escape_pause().erase);
                flush();
            }
            continue;
        }
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (count <= 0) return editor.line();  // the end of input, or an input that fails
        for (ssize_t i = 0; i < count; ++i) {
            const text::LineEditor::Echo echo = editor.key(static_cast<unsigned char>(buffer[i]));
            screen_.erase(pending_output_, echo.erase);
            screen_.print_plain(pending_output_, echo.show);
            if (echo.enter) {
                flush();
                return editor.line();
            }
        }
        flush();
    }
}

std::string PosixConsole::read_plain_line() { return plain_input_.read_line(read_input); }

}  // namespace host::posix
