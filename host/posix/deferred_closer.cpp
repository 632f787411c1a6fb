#include "host/posix/deferred_closer.h"

#include <unistd.h>

#include "host/quiet_thread.h"

namespace host::posix {

DeferredCloser::~DeferredCloser() {
    {
        MutexLock lock(mutex_);
        ending_ = true;
        if (threads_.empty()) close_waiting_here();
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
    // The first descriptor waits without a thread: a run that replaces one
    // label closes it at the end, where it would wait for the thread all
    // the same. From the second, one more thread while every one there is
    // busy, up to kThreads.
    if (capacity_ > 0 && held_ > 0 && held_ >= threads_.size() && threads_.size() < kThreads) {
        try {
            threads_.reserve(kThreads);  // a thread started is never left unjoined
            threads_.push_back(start_quiet_thread([this] { run(); }));
        } catch (...) {
            if (threads_.empty()) {  // no thread to be had: the closes stay on the callers'
                capacity_ = 0;
                close_waiting_here();
            }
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
    if (threads_.empty()) close_waiting_here();
    while (held_ > 0) room_.wait(mutex_);
    return held_any;
}

void DeferredCloser::close_waiting_here() {
    for (const int fd : waiting_) ::close(fd);
    held_ -= waiting_.size();
    waiting_.clear();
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
