// The page server's host services on Windows: BCryptGenRandom, the shell's
// default browser on a page file in the user's own temporary folder, and
// the wait for Ctrl-C or a closed console.
#include <windows.h>
#include <bcrypt.h>
#include <shellapi.h>

#include <cstdlib>

#include "host/desktop.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/windows/stop_event.h"
#include "host/windows/windows_text.h"

namespace host::windows {
namespace {

class WindowsDesktop final : public Desktop {
public:
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        if (BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
            throw HostError{kOtherFileError, kAtMemory};
    }

    ~WindowsDesktop() override { remove_page_file(); }

    // The browser is started with the name of a file that holds the
    // address, not the address: the file is in the user's temporary folder,
    // which the user's profile keeps from other users.
    void open_in_browser(const std::string& url) override {
        const char* off = std::getenv("LABELGEN_NO_BROWSER");
        if (off != nullptr && *off != '\0') return;
        wchar_t folder[MAX_PATH + 1];
        const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
        if (length == 0 || length > MAX_PATH) return;
        const std::wstring path = std::wstring(folder, length) + L"labelgen-" + wide(random_text(12)) + L".html";
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        page_file_ = path;
        const std::string html = "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0; url=" +
                                 url + "\">\n<title>labelgen</title>\n<p><a href=\"" + url + "\">labelgen</a></p>\n";
        DWORD written = 0;
        const BOOL wrote = WriteFile(file, html.data(), static_cast<DWORD>(html.size()), &written, nullptr);
        CloseHandle(file);
        if (!wrote || written != html.size()) return remove_page_file();
        ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    void wait_for_stop() override {
        for (;;) {
            stop_if_signalled();
            WaitForSingleObject(stop_event(), 100);
        }
    }

    void end_at_once(int signal) override {
        remove_page_file();
        end_by_signal(signal);
    }

private:
    void remove_page_file() {
        if (!page_file_.empty()) DeleteFileW(page_file_.c_str());
        page_file_.clear();
    }

    std::wstring page_file_;
};

}  // namespace
}  // namespace host::windows

namespace host {

std::unique_ptr<Desktop> open_desktop() { return std::make_unique<windows::WindowsDesktop>(); }

}  // namespace host
