// The page server's host services on Windows: BCryptGenRandom, the page's
// token kept in a file whose security descriptor lets the user alone at it,
// the shell's default browser on a page file in the user's own temporary
// folder, and the wait for Ctrl-C or a closed console.
#include <windows.h>
#include <aclapi.h>
#include <bcrypt.h>
#include <shellapi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/desktop.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/windows/stop_event.h"
#include "host/windows/windows_text.h"

namespace host::windows {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnHandle = std::unique_ptr<void, HandleCloser>;
// A file's handle, or none where it did not open.
OwnHandle own(HANDLE handle) { return OwnHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};

// The SID of the user the process runs as (its token's user); empty where
// it cannot be read.
std::vector<unsigned char> user_sid() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return {};
    const OwnHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<unsigned char> user(size);
    if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    if (!IsValidSid(sid)) return {};
    std::vector<unsigned char> copy(GetLengthSid(sid));
    if (!CopySid(static_cast<DWORD>(copy.size()), copy.data(), sid)) return {};
    return copy;
}

// Whether the open file is the user's alone, as a file of mode 600 is
// theirs on Linux: its owner is `user`, and its DACL allows no one else
// anything, but for the system itself (SYSTEM, whose services may read
// every file anyway; wine gives it an entry on every file). An entry that
// denies takes nothing from the user's own; any kind of entry other than a
// plain allow or deny is refused, as is a missing DACL (everyone may do
// anything). Entries inherited from the folder count as any other: the
// file the program writes has none.
bool users_alone(HANDLE file, PSID user) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, LocalFreer> held(descriptor);
    if (owner == nullptr || !EqualSid(owner, user) || dacl == nullptr) return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) return false;
        const BYTE type = static_cast<const ACE_HEADER*>(entry)->AceType;
        if (type == ACCESS_DENIED_ACE_TYPE) continue;
        if (type != ACCESS_ALLOWED_ACE_TYPE) return false;
        const PSID allowed = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        if (!EqualSid(allowed, user) && !IsWellKnownSid(allowed, WinLocalSystemSid)) return false;
    }
    return true;
}

// The token kept at `path`: a file of the disk (no link, no folder) that is
// the user's alone (users_alone), of `count` characters of [0-9A-Za-z] and
// a line end; "" for any other.
std::string read_own_token(const std::wstring& path, std::size_t count, PSID user) {
    const OwnHandle file = own(CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        !users_alone(file.get(), user))
        return "";
    std::string text(count + 2, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), text.data() + got, static_cast<DWORD>(text.size() - got), &read, nullptr)) return "";
        if (read == 0) break;
        got += read;
    }
    text.resize(got);
    if (text.ends_with('\n')) text.pop_back();
    if (text.size() != count) return "";
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "";
    return text;
}

// A new file at `path` whose security descriptor lets the user alone at
// it: owned by `user`, one entry that allows `user` everything, none
// inherited from the folder. The file's handle, or none.
OwnHandle create_users_file(const std::wstring& path, PSID user) {
    const DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user);
    std::vector<unsigned char> acl_bytes(acl_size);
    const PACL acl = reinterpret_cast<PACL>(acl_bytes.data());
    SECURITY_DESCRIPTOR descriptor{};
    if (!InitializeAcl(acl, acl_size, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor, user, FALSE) || !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return nullptr;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    return own(CreateFileW(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

class WindowsDesktop final : public Desktop {
public:
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        if (BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
            throw HostError{kOtherFileError, kAtMemory};
    }

    ~WindowsDesktop() override { remove_page_file(); }

    std::string kept_token(const std::string& folder, std::size_t count) override {
        std::vector<unsigned char> sid = user_sid();
        if (folder.empty() || sid.empty()) return random_text(count);
        const PSID user = sid.data();
        const std::wstring path =
            wide(folder.ends_with('\\') || folder.ends_with('/') ? folder : folder + "\\") + wide(kTokenFileName);
        if (std::string kept = read_own_token(path, count, user); !kept.empty()) return kept;
        std::string token = random_text(count);
        // Written whole under a name of its own, then put in place: a token
        // half written is never read, and a file of another's in its place
        // (a link included) is replaced, never written through.
        const std::wstring part = path + L"." + wide(random_text(8));
        OwnHandle file = create_users_file(part, user);
        if (!file) return token;
        const std::string line = token + "\n";
        DWORD written = 0;
        const bool whole = WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
                           written == line.size() && FlushFileBuffers(file.get());
        const bool closed = CloseHandle(file.release()) != 0;
        if (!whole || !closed ||
            !MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            DeleteFileW(part.c_str());
        return token;
    }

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
