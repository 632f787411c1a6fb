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

class WindowsDesktop final : public Desktop {
public:
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        if (BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
            throw HostError{kOtherFileError, kAtMemory};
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
