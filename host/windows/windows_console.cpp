/*
 * Puts text on the screen or into a redirected output, and reads a line from single keys or from a
 * redirected input. Printed text passes through screen_, which lays it out into pending_; flush
 * then sends pending_ to out_ in the way that handle needs. Reading a line flushes first, so that
 * a prompt is visible before the wait. Whether a handle is a console is asked at construction, and
 * again for the output when it moves to standard error; writing, clearing and reading branch on
 * that answer.
 */
#include "host/windows/windows_console.h"

#include <algorithm>
#include <iterator>

#include "host/host_error.h"
#include "host/memory_reserve.h"
#include "text/characters.h"
#include "text/line_editor.h"
#include "host/windows/stop_event.h"
#include "host/windows/windows_file_system.h"
#include "host/windows/windows_text.h"

namespace host::windows {
namespace {

// The size at which waiting text is written. It is compared after a piece has been added, so
// pending_ can grow past it by that piece.
constexpr std::size_t kOutputBuffer = 64 * 1024;
constexpr DWORD kEscapePauseMs = 50;

// GetConsoleMode succeeds only on a console handle, so its success is the test; a file or a pipe
// gives false.
bool is_console(HANDLE handle, DWORD& mode) { return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode); }

// The file `handle` is open on, as the system names it; "" for a pipe.
std::string file_of(HANDLE handle) {
    wchar_t name[MAX_PATH + 8];
    const DWORD size = GetFinalPathNameByHandleW(handle, name, MAX_PATH + 8, FILE_NAME_NORMALIZED);
    // A path too long for the room gives the size it would need, 268 or more, and is treated like
    // a failure.
    if (size == 0 || size >= MAX_PATH + 8) return {};
    std::wstring_view path(name, size);
    if (path.starts_with(L"\\\\?\\")) path.remove_prefix(4);
    return utf8(path);
}

}  // namespace

WindowsConsole::WindowsConsole()
    : out_(GetStdHandle(STD_OUTPUT_HANDLE)),
      in_(GetStdHandle(STD_INPUT_HANDLE)),
      out_is_console_(is_console(out_, saved_out_mode_)),
      in_is_console_(is_console(in_, saved_in_mode_)),
      screen_(out_is_console_ ? "\r\n" : "\n", out_is_console_ ? text::kScreenColumns : text::kEndlessRow) {
    // Rows break where the 80-column rule says, not again at the window's edge.
    if (out_is_console_) SetConsoleMode(out_, (saved_out_mode_ | ENABLE_PROCESSED_OUTPUT) & ~ENABLE_WRAP_AT_EOL_OUTPUT);
    // The hook keeps a bare pointer to this object, so the destructor has to take it back.
    flush_console_before_last_words(flush_before_last_words, this);
}

WindowsConsole::~WindowsConsole() {
    try {
        flush();
    } catch (const Interrupted&) {
    }
    flush_console_before_last_words(nullptr, nullptr);
    if (out_is_console_) SetConsoleMode(out_, saved_out_mode_);
    if (in_is_console_) SetConsoleMode(in_, saved_in_mode_);
}

void WindowsConsole::flush() {
    if (pending_.empty()) return;
    if (out_is_console_) {
        const std::wstring text = wide(pending_);
        DWORD done = 0;
        WriteConsoleW(out_, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    } else {
        std::string_view rest = pending_;
        while (!rest.empty() && !output_gone_) {
            DWORD done = 0;
            // A write that takes no bytes ends the loop as a failed one does: rest would never get
            // shorter.
            if (!WriteFile(out_, rest.data(), static_cast<DWORD>(rest.size()), &done, nullptr) || done == 0) {
                // A reader gone (a closed pipe) is no failure; anything
                // else is told at the run's end.
                const DWORD error = done == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
                output_gone_ = true;
                if (error != ERROR_BROKEN_PIPE && error != ERROR_NO_DATA && !failure_)
                    failure_ = ConsoleFailure{{error_number_for(error), kAtConsoleWrite}, file_of(out_)};
                break;
            }
            // A write may take only a part: with 600 of 1000 bytes taken, the next round offers
            // the last 400.
            rest.remove_prefix(done);
        }
    }
    // Cleared after a failure too, so text for an output that is gone does not pile up.
    pending_.clear();
}

// The object is only read here: pending_ stays full, and a later flush would write the same text
// again.
void WindowsConsole::flush_before_last_words(void* console) {
    const auto& self = *static_cast<const WindowsConsole*>(console);
    std::string_view rest = self.pending_;
    while (!rest.empty()) {
        DWORD done = 0;
        if (!self.out_is_console_) {
            if (!WriteFile(self.out_, rest.data(), static_cast<DWORD>(rest.size()), &done, nullptr) || done == 0) return;
            rest.remove_prefix(done);
            continue;
        }
        // A piece at a time through a little room here, cut where no
        // character continues.
        wchar_t room[256];
        // 256 bytes of UTF-8 never need more than 256 UTF-16 units, so a piece always fits the
        // room. Where a two-byte letter lies at bytes 255 and 256, the size steps back to 255 and
        // the letter goes whole into the next piece.
        std::size_t size = std::min<std::size_t>(rest.size(), std::size(room));
        while (size < rest.size() && size > 0 && text::continues_character(static_cast<unsigned char>(rest[size]))) --size;
        // Nothing but continuation bytes would step back to 0 and loop forever; such a piece is
        // taken uncut.
        if (size == 0) size = std::min<std::size_t>(rest.size(), std::size(room));
        const int units = MultiByteToWideChar(CP_UTF8, 0, rest.data(), static_cast<int>(size), room,
                                              static_cast<int>(std::size(room)));
        if (units <= 0 || !WriteConsoleW(self.out_, room, static_cast<DWORD>(units), &done, nullptr)) return;
        rest.remove_prefix(size);
    }
}

void WindowsConsole::keep_standard_output_free() {
    // Text printed so far belongs to the old output and must leave before out_ changes.
    flush();
    if (out_is_console_) SetConsoleMode(out_, saved_out_mode_);
    out_ = GetStdHandle(STD_ERROR_HANDLE);
    // The new output has not failed yet, so writing starts afresh; failure_ still holds what went
    // wrong on the old one.
    output_gone_ = false;
    out_is_console_ = is_console(out_, saved_out_mode_);
    if (out_is_console_) SetConsoleMode(out_, (saved_out_mode_ | ENABLE_PROCESSED_OUTPUT) & ~ENABLE_WRAP_AT_EOL_OUTPUT);
    screen_.set_columns(out_is_console_ ? text::kScreenColumns : text::kEndlessRow);
}

void WindowsConsole::clear_screen() {
    if (out_is_console_) {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(out_, &info)) {
            // The whole screen buffer is blanked, not just the window: 80 columns by 300 rows make
            // 24000 cells.
            const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
            DWORD done = 0;
            const COORD home{0, 0};
            FillConsoleOutputCharacterW(out_, L' ', cells, home, &done);
            // Spaces alone would leave the old colours in the cells.
            FillConsoleOutputAttribute(out_, info.wAttributes, cells, home, &done);
            SetConsoleCursorPosition(out_, home);
        }
    }
    screen_.home();
}

void WindowsConsole::print(std::string_view piece) {
    screen_.print(pending_, piece);
    if (pending_.size() >= kOutputBuffer) flush();
}

void WindowsConsole::print_plain(std::string_view text) {
    screen_.print_plain(pending_, text);
    if (pending_.size() >= kOutputBuffer) flush();
}

std::size_t WindowsConsole::message_columns() {
    if (!out_is_console_) return 0;
    // The window's width: the console does not wrap at its end (the mode
    // set above), so a row never runs past it.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // Both edges are inside the window, hence the 1 added: Left 0 and Right 119 are 120 columns.
    if (GetConsoleScreenBufferInfo(out_, &info) && info.srWindow.Right >= info.srWindow.Left)
        return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
    return text::kScreenColumns;
}

void WindowsConsole::print_row(std::string_view row) {
    screen_.print_row(pending_, row);
    if (pending_.size() >= kOutputBuffer) flush();
}

void WindowsConsole::line_end() {
    screen_.line_end(pending_);
    // A console shows each line as it ends; a redirected output waits for a full buffer or another
    // flush.
    if (out_is_console_ || pending_.size() >= kOutputBuffer) flush();
}

std::string WindowsConsole::read_line() {
    flush();
    std::string line = in_is_console_ ? read_keys() : read_plain_line();
    line_end();
    return line;
}

bool next_key_press(HANDLE in, KEY_EVENT_RECORD& key) {
    for (;;) {
        const HANDLE waits[2] = {in, stop_event()};
        const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        // Looked at before the wait's result, because with both handles signalled the wait names
        // only the first, the input.
        stop_if_signalled();
        if (woken != WAIT_OBJECT_0) return false;
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(in, &record, 1, &count)) return false;
        // Key releases, mouse and window events are dropped; having been read, they do not wake
        // the next wait.
        if (count == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            key = record.Event.KeyEvent;
            return true;
        }
    }
}

std::string WindowsConsole::read_keys() {
    // Ctrl-C reaches the control handler; keys come one by one.
    SetConsoleMode(in_, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS | (saved_in_mode_ & ENABLE_QUICK_EDIT_MODE));
    text::LineEditor editor;
    wchar_t high_surrogate = 0;
    // Draws one answer of the editor: what it takes away first, then what it adds, flushed so
    // typing is seen at once. The result says whether the line is finished.
    auto show = [this](const text::LineEditor::Echo& echo) {
        screen_.erase(pending_, echo.erase);
        screen_.print_plain(pending_, echo.show);
        flush();
        return echo.enter;
    };
    KEY_EVENT_RECORD key{};
    while (next_key_press(in_, key)) {
        // A held key can arrive as one record with a count: 3 enters the character three times,
        // and 0 counts as 1.
        for (WORD repeat = 0; repeat < (key.wRepeatCount == 0 ? 1 : key.wRepeatCount); ++repeat) {
            bool enter = false;
            switch (key.wVirtualKeyCode) {
            case VK_RETURN: enter = show(editor.key('\r')); break;
            case VK_BACK: show(editor.key(0x7F)); break;
            case VK_LEFT:
                // The editor is fed bytes as a terminal sends them, where the left arrow is ESC [
                // D.
                for (char byte : {'\x1b', '[', 'D'}) show(editor.key(static_cast<unsigned char>(byte)));
                break;
            case VK_ESCAPE:
                show(editor.key(0x1B));
                // Escape has a key code of its own here, so no time has to pass to tell it from an
                // arrow's first byte.
                show(editor.escape_pause());
                break;
            default: {
                const wchar_t unit = key.uChar.UnicodeChar;
                // Keys such as Shift carry no character.
                if (unit == 0) break;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A character beyond U+FFFF comes as two key events: for U+1F600, D83D is held
                    // here until DE00 arrives, and the pair becomes four UTF-8 bytes.
                    high_surrogate = unit;
                    break;
                }
                std::wstring character(1, unit);
                if (unit >= 0xDC00 && unit <= 0xDFFF) character.insert(character.begin(), high_surrogate);
                // A first half that was followed by some other character is forgotten here.
                high_surrogate = 0;
                for (char byte : utf8(character)) show(editor.key(static_cast<unsigned char>(byte)));
            }
            }
            if (enter) {
                SetConsoleMode(in_, saved_in_mode_);
                return editor.line();
            }
        }
    }
    // The input failed before Enter: what was typed so far is the line.
    SetConsoleMode(in_, saved_in_mode_);
    return editor.line();
}

std::string WindowsConsole::read_plain_line() {
    return plain_input_.read_line([this](char* buffer, std::size_t size) -> std::size_t {
        // A stop is noticed between reads, not while ReadFile is waiting.
        stop_if_signalled();
        DWORD done = 0;
        if (!ReadFile(in_, buffer, static_cast<DWORD>(size), &done, nullptr)) return 0;  // an input that fails has ended
        return done;
    });
}

}  // namespace host::windows
