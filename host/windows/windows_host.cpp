// The host services of host/host.h on Windows, the stop note of Ctrl-C, and
// the text conversions.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "host/host.h"
#include "host/windows/stop_event.h"
#include "host/windows/windows_console.h"
#include "host/windows/windows_file_system.h"
#include "host/windows/windows_text.h"

namespace host::windows {
namespace {

// Set by the console's control handler (its own thread) for Ctrl-C, Ctrl-Break
// or a closed window; the one piece of process-wide mutable state here.
HANDLE g_stop_event = nullptr;
volatile LONG g_stop_kind = 0;

BOOL WINAPI note_stop(DWORD kind) {
    InterlockedExchange(&g_stop_kind, static_cast<LONG>(kind) + 1);
    if (g_stop_event != nullptr) SetEvent(g_stop_event);
    if (kind == CTRL_CLOSE_EVENT) Sleep(4000);  // lets the run unwind before the window goes
    return TRUE;
}

}  // namespace

HANDLE stop_event() { return g_stop_event; }

void stop_if_signalled() {
    if (g_stop_kind != 0) throw Interrupted{static_cast<int>(g_stop_kind)};
}

std::wstring wide(std::string_view text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace host::windows

// The C++ library's handler of an exception nothing catches, in place of
// its own, which names the exception's type through the demangler (46 KB of
// the program, for a line no user could act on). Defined here, in a file
// every run links, so the library's own is never linked. The line and the
// abort are the same; the type's name is left out.
namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static constexpr char kLine[] = "labelgen: terminate called after an uncaught exception\n";
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), kLine, sizeof kLine - 1, &done, nullptr);
    std::abort();
}

}  // namespace __gnu_cxx

namespace host {

std::vector<std::string> command_arguments(int, char**) {
    // The wide command line keeps accented letters of a dropped file's path.
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(windows::utf8(words[i]));
    LocalFree(words);
    return arguments;
}

void watch_for_stop_signals() {
    windows::g_stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(windows::note_stop, TRUE);
}

int stop_signal() { return static_cast<int>(windows::g_stop_kind); }

void end_by_signal(int kind) {
    // The statuses a POSIX shell gives the same stops (README): Ctrl-C and
    // Ctrl-Break 130, as SIGINT; a closed window 129, as a closed terminal's
    // SIGHUP. Windows' own STATUS_CONTROL_C_EXIT would tell a script nothing
    // it knows.
    ExitProcess(kind == CTRL_CLOSE_EVENT + 1 || kind == CTRL_LOGOFF_EVENT + 1 || kind == CTRL_SHUTDOWN_EVENT + 1 ? 129 : 130);
}

void claim_standard_streams() {
    // A Windows program without standard handles gets none from the files it
    // opens: nothing to claim.
}

std::unique_ptr<Console> open_console() { return std::make_unique<windows::WindowsConsole>(); }
std::unique_ptr<FileSystem> open_file_system() { return std::make_unique<windows::WindowsFileSystem>(); }

void hold_console_before_exit() {
    // Started by a drop onto its icon, the window closes with the program:
    // the last message stays until a key is pressed.
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    DWORD processes[2];
    if (in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode) || GetConsoleProcessList(processes, 2) != 1) return;
    FlushConsoleInputBuffer(in);
    KEY_EVENT_RECORD key{};
    try {
        windows::next_key_press(in, key);
    } catch (const Interrupted&) {
    }
}

void write_last_words(std::string_view text) {
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

}  // namespace host
