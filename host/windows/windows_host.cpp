// Entry services on Windows: the command line, Ctrl-C, the text conversions.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "host/host.h"
#include "host/windows/stop_event.h"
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

int error_number_for(unsigned long last_error) {
    switch (last_error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY: return kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kAccessRefused;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return kOutOfMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kDiskFull;
    case ERROR_WRITE_PROTECT: return kWriteProtected;
    case ERROR_NOT_READY: return kDriveNotReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_SEEK: return kMediaError;
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return kDeviceIoError;
    default: return kOtherFileError;
    }
}

}  // namespace host::windows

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

void end_by_signal(int) {
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace host
