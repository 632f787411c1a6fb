#include "host/quiet_thread.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace host {

std::thread start_quiet_thread(std::function<void()> body) {
#ifdef _WIN32
    return std::thread(std::move(body));  // console events come on a thread of their own anyway
#else
    // A new thread starts with its creator's signal mask.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    try {
        std::thread thread(std::move(body));
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return thread;
    } catch (...) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
#endif
}

}  // namespace host
