// What the page server needs from the host beyond files and the console: a
// secret from the system's random source, the default browser, and a wait
// for the stop signals. The real one is in host/posix (or host/windows);
// tests supply their own. Everything is called from the run's own thread.
#pragma once

#include <string>

namespace host {

inline constexpr const char* kTokenFileName = "page-token";

class Desktop {
public:
    virtual ~Desktop() = default;
    // `count` bytes from the system's cryptographic random source
    // (getrandom, BCryptGenRandom). Throws HostError where it fails.
    virtual void random_bytes(unsigned char* bytes, std::size_t count) = 0;
    // `count` characters of [0-9A-Za-z] from random_bytes, every one as
    // likely as any other.
    std::string random_text(std::size_t count);
    // The page's token kept from one start to the next, so that the page's
    // address (a bookmark, a tab left open) stays the same: the text of
    // `folder`'s kTokenFileName where that file is the user's alone (theirs,
    // that no one else may read or write) and holds `count` characters of
    // random_text's, else `count` new ones written there in a new file only
    // the user may read (mode 600; on Windows the user's, with a DACL of the
    // user's one entry that inherits nothing). Where none can be kept (no
    // folder; a file of another's or open to others, which is never used),
    // a new one for this run alone. Throws only as random_bytes does.
    virtual std::string kept_token([[maybe_unused]] const std::string& folder, std::size_t count) { return random_text(count); }
    // Shows `url` in the user's default browser, where there is one to
    // show it in (a desktop session, LABELGEN_NO_BROWSER not set): never
    // waits for the browser, never fails. The address may hold a secret:
    // it is never put where another user can read it (a program's command
    // line is), but in a page file only the user may read, in the user's
    // own runtime or temporary folder, that sends the browser on to it; the
    // browser is given that file's name. The file is removed when the
    // desktop is.
    virtual void open_in_browser(const std::string& url) = 0;
    // Leaves the last page file open_in_browser wrote for the browser,
    // which may read it after this run has ended (a second start that
    // opens the page already running): it holds no more than the kept
    // token's file, in the same user's private folder, and goes with the
    // session's runtime folder or the next start's.
    virtual void leave_page_file() {}
    // Returns only by throwing Interrupted, once a stop signal has come
    // (Ctrl-C, a closed console or terminal).
    [[noreturn]] virtual void wait_for_stop() = 0;
    // Ends the process at once, by the stop `signal` (as a stop that has
    // unwound ends it: host::end_by_signal), without waiting for its other
    // threads or running anything more of the run; the browser's file is
    // removed first. For a stop that work still running must not hold.
    [[noreturn]] virtual void end_at_once(int signal);
};

}  // namespace host
