// The page server's host services on Linux: getrandom(), the page's token
// kept in a file only the user can read, xdg-open on a page file only the
// user can read, and the wait for a stop signal.
#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "host/desktop.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/posix/stop_signals.h"

extern char** environ;

namespace host::posix {
namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string variable(const char* name) { return set(name) ? std::getenv(name) : ""; }

// A folder that is the user's alone: a real directory (no link), theirs, that
// no one else may enter.
bool own_private_folder(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// Where the page file goes: the session's runtime folder, else labelgen's
// own folder of the user's cache (made for it, mode 700); "" for none.
std::string private_folder() {
    if (const std::string runtime = variable("XDG_RUNTIME_DIR"); own_private_folder(runtime)) return runtime;
    std::string cache = variable("XDG_CACHE_HOME");
    if (cache.empty() && set("HOME")) cache = variable("HOME") + "/.cache";
    if (cache.empty() || cache.front() != '/') return "";
    ::mkdir(cache.c_str(), 0700);
    const std::string own = cache + "/labelgen";
    ::mkdir(own.c_str(), 0700);
    return own_private_folder(own) ? own : "";
}

std::string html_attribute(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else if (c == '<') out += "&lt;";
        else out += c;
    }
    return out;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The token kept at `path`: a regular file (no link) of the user's that no
// one else may read or write, of `count` characters of [0-9A-Za-z] and a
// line end; "" for any other.
std::string read_own_token(const std::string& path, std::size_t count) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat status {};
    std::string text(count + 2, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 077) == 0) {
        do got = ::read(fd, text.data(), text.size());
        while (got < 0 && errno == EINTR);
    }
    ::close(fd);
    if (got < 0) return "";
    text.resize(static_cast<std::size_t>(got));
    if (text.ends_with('\n')) text.pop_back();
    if (text.size() != count) return "";
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return "";
    return text;
}

class PosixDesktop final : public Desktop {
public:
    void random_bytes(unsigned char* bytes, std::size_t count) override {
        while (count > 0) {
            const ssize_t n = ::getrandom(bytes, count, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw HostError{kOtherFileError, kAtMemory};
            bytes += n;
            count -= static_cast<std::size_t>(n);
        }
    }

    ~PosixDesktop() override { remove_page_file(); }

    std::string kept_token(const std::string& folder, std::size_t count) override {
        if (folder.empty()) return random_text(count);
        const std::string path = (folder.ends_with('/') ? folder : folder + "/") + kTokenFileName;
        if (std::string kept = read_own_token(path, count); !kept.empty()) return kept;
        std::string token = random_text(count);
        // Written whole under a name of its own, then put in place: a token
        // half written is never read, and a file of another's in its place
        // (a link included) is replaced, never written through.
        const std::string part = path + "." + random_text(8);
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return token;
        const bool written = write_all(fd, token + "\n") && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written || ::rename(part.c_str(), path.c_str()) != 0) ::unlink(part.c_str());
        return token;
    }

    void open_in_browser(const std::string& url) override {
        if (set("LABELGEN_NO_BROWSER") || (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))) return;
        // Every user may read another's command lines (/proc/PID/cmdline),
        // and so xdg-open's and the browser's: they get the name of a file
        // that holds the address, readable by the user alone.
        std::string page = write_page_file(url);
        if (page.empty()) return;
        // xdg-open's own output (a browser's notes) stays off the console.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "xdg-open";
        char* arguments[] = {program, page.data(), nullptr};
        // Not waited for: where no browser runs yet, xdg-open may wait for the
        // one it starts. Its status says nothing the server acts on.
        pid_t child = 0;
        ::posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
    }

    void leave_page_file() override { page_file_.clear(); }

    void wait_for_stop() override {
        for (;;) {
            stop_if_signalled();
            ::usleep(kStopCheckMs * 1000);
        }
    }

    void end_at_once(int signal) override {
        remove_page_file();
        end_by_signal(signal);
    }

private:
    // A page that sends the browser on to `url`, in a new file of mode 600 in
    // a private folder; its path, or "" where none can be written.
    std::string write_page_file(const std::string& url) {
        const std::string folder = private_folder();
        if (folder.empty()) return "";
        const std::string path = folder + "/labelgen-" + random_text(12) + ".html";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return "";
        page_file_ = path;
        const std::string address = html_attribute(url);
        const std::string html = "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0; url=" +
                                 address + "\">\n<title>labelgen</title>\n<p><a href=\"" + address +
                                 "\">labelgen</a></p>\n";
        const bool written = write_all(fd, html);
        if (::close(fd) != 0 || !written) {
            remove_page_file();
            return "";
        }
        return path;
    }

    void remove_page_file() {
        if (!page_file_.empty()) ::unlink(page_file_.c_str());
        page_file_.clear();
    }

    std::string page_file_;
};

}  // namespace
}  // namespace host::posix

namespace host {

std::unique_ptr<Desktop> open_desktop() { return std::make_unique<posix::PosixDesktop>(); }

}  // namespace host
