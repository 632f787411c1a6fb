#include "host/posix/stop_signals.h"

#include <csignal>
#include <cstdlib>

#include "host/host.h"

namespace host::posix {
namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int signal) { g_stop_signal = signal; }

}  // namespace

int pending_stop_signal() { return g_stop_signal; }

void stop_if_signalled() {
    if (g_stop_signal != 0) throw Interrupted{g_stop_signal};
}

}  // namespace host::posix

namespace host {

void watch_for_stop_signals() {
    // A console that went away is no reason to stop writing labels.
    std::signal(SIGPIPE, SIG_IGN);
    // Past a file size limit a write fails (and is reported) instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old_action {};
        sigaction(signal, nullptr, &old_action);
        if (old_action.sa_handler == SIG_IGN) continue;  // e.g. a background job keeps ignoring Ctrl-C
        struct sigaction action {};
        action.sa_handler = posix::note_stop_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns to see the note
        sigaction(signal, &action, nullptr);
    }
}

void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace host
