/*
 * Starts threads with signals blocked, by masking them in the creating thread just for the
 * creation, and counts the cores open to this process.
 */
#include "host/quiet_thread.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <signal.h>
#endif

#include <bit>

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
        // Without this, a failed creation would leave the calling thread blocked to stop signals.
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
#endif
}

unsigned usable_cores() {
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    // One bit stands for one core: a mask of 0x0F gives 4.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // Reached when the affinity is unavailable or empty; hardware_concurrency() may itself return
    // 0 for unknown.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? machine : 1;
}

}  // namespace host
