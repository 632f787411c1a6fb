#include "host/posix/deferred_closer.h"

#include <unistd.h>

#include "host/quiet_thread.h"

namespace host::posix {

DeferredCloser::~DeferredCloser() {
    {
        MutexLock lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool DeferredCloser::holds_any() const {
    MutexLock lock(mutex_);
    return capacity_ > 0;
}

void DeferredCloser::close_later(int fd) {
    MutexLock lock(mutex_);
    // One more thread while every one there is busy, up to kThreads.
    if (capacity_ > 0 && held_ >= threads_.size() && threads_.size() < kThreads) {
        try {
            threads_.reserve(kThreads);  // a thread started is never left unjoined
            threads_.push_back(start_quiet_thread([this] { run(); }));
        } catch (...) {
            if (threads_.empty()) capacity_ = 0;  // no thread to be had: the closes stay on the callers'
        }
    }
    while (capacity_ > 0 && held_ >= capacity_) room_.wait(mutex_);
    if (capacity_ == 0) {
        lock.unlock();
        ::close(fd);
        return;
    }
    waiting_.push_back(fd);
    ++held_;
    lock.unlock();
    changed_.notify_one();
}

bool DeferredCloser::stop_holding() {
    MutexLock lock(mutex_);
    const bool held_any = capacity_ > 0;
    capacity_ = 0;
    while (held_ > 0) room_.wait(mutex_);
    return held_any;
}

void DeferredCloser::run() {
    MutexLock lock(mutex_);
    for (;;) {
        while (!ending_ && waiting_.empty()) changed_.wait(mutex_);
        if (waiting_.empty()) return;  // ending, and every descriptor closed
        const int fd = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        ::close(fd);
        lock.lock();
        --held_;  // its room is given back only once it is closed
        room_.notify_all();
    }
}

}  // namespace host::posix
