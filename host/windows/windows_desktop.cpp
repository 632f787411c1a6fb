// The page server's host services on Windows: BCryptGenRandom, the shell's
// default browser, and the wait for Ctrl-C or a closed console.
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

constexpr std::string_view kTokenCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

class WindowsDesktop final : public Desktop {
public:
    std::string random_text(std::size_t count) override {
        std::string text;
        while (text.size() < count) {
            unsigned char byte = 0;
            if (BCryptGenRandom(nullptr, &byte, 1, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
                throw HostError{kOtherFileError, kAtMemory};
            // 62 * 4 = 248: bytes above it are drawn again, so every character is as likely.
            if (byte < 248) text += kTokenCharacters[byte % kTokenCharacters.size()];
        }
        return text;
    }

    void open_in_browser(const std::string& url) override {
        const char* off = std::getenv("LABELGEN_NO_BROWSER");
        if (off != nullptr && *off != '\0') return;
        ShellExecuteW(nullptr, L"open", wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    void wait_for_stop() override {
        for (;;) {
            stop_if_signalled();
            WaitForSingleObject(stop_event(), 100);
        }
    }
};

}  // namespace
}  // namespace host::windows

namespace host {

std::unique_ptr<Desktop> open_desktop() { return std::make_unique<windows::WindowsDesktop>(); }

}  // namespace host
