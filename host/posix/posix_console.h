// The console on a POSIX host. On a terminal: the screen is cleared, output
// stays in rows 1 to 24 (row 25 is kept blank by a scroll region), keys are
// read one by one in raw mode only while a line is typed, and the terminal is
// left as it was found on every way out. Elsewhere (a pipe, a file): plain
// text with "\n" line ends and no other row breaks, buffered, and lines read
// up to LF.
#pragma once

#include <memory>
#include <string>

#include "host/console.h"
#include "text/plain_lines.h"
#include "text/screen_writer.h"

namespace host::posix {

class PosixConsole final : public Console {
public:
    PosixConsole();
    ~PosixConsole() override;
    PosixConsole(const PosixConsole&) = delete;
    PosixConsole& operator=(const PosixConsole&) = delete;

    void clear_screen() override;
    void print(std::string_view piece) override;
    void print_plain(std::string_view text) override;
    std::size_t message_columns() override;
    void print_row(std::string_view row) override;
    void line_end() override;
    void print_line(std::span<const std::string_view> pieces) override;
    std::string read_line() override;
    void keep_standard_output_free() override;
    void show_now() override { flush(); }
    std::optional<ConsoleFailure> write_failure() const override { return failure_; }

private:
    // Writes what is pending. Waiting: a stop signal during a wait for room
    // throws Interrupted. No wait: what does not go out at once is dropped.
    enum class Flush { kWaiting, kNoWait };
    void flush(Flush how = Flush::kWaiting);
    void flush_if_full();
    // A line ended: on a terminal it shows now.
    void flush_after_line();
    // The pending text at once, with no allocation, no wait and no stop:
    // before the out-of-memory exit's last words (host/memory_reserve.h).
    static void flush_before_last_words(void* console);
    std::string read_keys();
    std::string read_plain_line();

    int out_;  // the standard output, or the standard error once it is kept free
    bool output_is_terminal_;
    bool input_is_terminal_;
    bool output_can_block_;
    bool scroll_region_set_ = false;
    bool output_gone_ = false;
    std::optional<ConsoleFailure> failure_;  // the first failed write
    text::ScreenWriter screen_;
    std::string pending_output_;
    text::PlainLineReader plain_input_;
};

}  // namespace host::posix
