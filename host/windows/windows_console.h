// The console on Windows. In a console window: the screen is cleared through
// the console interfaces, text goes out as UTF-16 (accented letters shown as
// they are), keys are read one by one into the line editor, and the window's
// modes are given back on every way out. Redirected: plain UTF-8 text with
// "\n" line ends and no other row breaks, buffered, and lines read up to LF.
#pragma once

#include <windows.h>

#include <string>

#include "host/console.h"
#include "text/plain_lines.h"
#include "text/screen_writer.h"

namespace host::windows {

class WindowsConsole final : public Console {
public:
    WindowsConsole();
    ~WindowsConsole() override;
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void clear_screen() override;
    void print(std::string_view piece) override;
    void print_plain(std::string_view text) override;
    std::size_t message_columns() override;
    void print_row(std::string_view row) override;
    void line_end() override;
    std::string read_line() override;
    void keep_standard_output_free() override;
    void show_now() override { flush(); }
    std::optional<ConsoleFailure> write_failure() const override { return failure_; }

private:
    void flush();
    // The pending text at once, with no allocation: before the
    // out-of-memory exit's last words (host/memory_reserve.h).
    static void flush_before_last_words(void* console);
    std::string read_keys();
    std::string read_plain_line();

    HANDLE out_;
    HANDLE in_;
    bool out_is_console_;
    bool in_is_console_;
    DWORD saved_out_mode_ = 0;
    DWORD saved_in_mode_ = 0;
    text::ScreenWriter screen_;
    std::string pending_;
    bool output_gone_ = false;  // a write failed: the rest is dropped
    std::optional<ConsoleFailure> failure_;  // the first failed write, where it was one
    text::PlainLineReader plain_input_;
};

// The next key press on the console input `in` (a UTF-16 unit or a virtual
// key code); false when the input fails. A stop throws Interrupted.
bool next_key_press(HANDLE in, KEY_EVENT_RECORD& key);

}  // namespace host::windows
