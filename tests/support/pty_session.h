// The program on a real pseudo terminal of 80 (or `columns`) by 25, typed at
// key by key.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PtySession {
public:
    PtySession(const std::filesystem::path& directory, const std::vector<std::string>& arguments = {},
               unsigned short columns = 80);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(const std::string& keys);
    // Waits until the program reads keys one by one (raw mode), so that what
    // is typed next reaches its line editor and not the terminal's own.
    bool wait_for_raw_keys();
    // Reads until `text` has been shown (true) or the time is up (false).
    bool wait_for(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Reads until `text` has been shown `count` times.
    bool wait_for_count(const std::string& text, std::size_t count);
    // Waits for the program to end; the exit status, or -signal.
    int wait_for_exit();
    void send_signal(int signal);

    const std::string& screen() const { return shown_; }
    // The terminal's settings, as the program sees them.
    termios terminal_settings() const;
    // The settings before the program started.
    const termios& initial_settings() const { return initial_; }

private:
    void read_available(int timeout_ms);

    int master_ = -1;
    pid_t pid_ = -1;
    std::string shown_;
    termios initial_{};
};

// Settings that matter to a user's shell after the program ends.
bool same_terminal_mode(const termios& a, const termios& b);

}  // namespace testing_support
