#include "host/posix/deferred_closer.h"

#include <signal.h>
#include <unistd.h>

namespace host::posix {

DeferredCloser::~DeferredCloser() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void DeferredCloser::close_later(int fd) {
    if (capacity_ == 0) {
        ::close(fd);
        return;
    }
    if (!thread_.joinable()) {
        // Signals stay with the main thread, which handles stops.
        sigset_t all, previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        try {
            thread_ = std::thread(&DeferredCloser::run, this);
        } catch (...) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            ::close(fd);  // no thread to be had: the close stays on this one
            capacity_ = 0;
            return;
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < capacity_; });
    waiting_.push_back(fd);
    lock.unlock();
    changed_.notify_all();
}

void DeferredCloser::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // ending, and every descriptor closed
        const int fd = waiting_.front();
        lock.unlock();
        ::close(fd);
        lock.lock();
        waiting_.pop_front();  // its room is given back only once it is closed
        changed_.notify_all();
    }
}

}  // namespace host::posix
