#include "host/posix/deferred_closer.h"

#include <unistd.h>

#include "host/quiet_thread.h"

namespace host::posix {

DeferredCloser::~DeferredCloser() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void DeferredCloser::close_later(int fd) {
    if (capacity_ == 0) {
        ::close(fd);
        return;
    }
    std::unique_lock lock(mutex_);
    // One more thread while every one there is busy, up to kThreads.
    if (held_ >= threads_.size() && threads_.size() < kThreads) {
        try {
            threads_.reserve(kThreads);  // a thread started is never left unjoined
            threads_.push_back(start_quiet_thread([this] { run(); }));
        } catch (...) {
            if (threads_.empty()) {
                capacity_ = 0;  // no thread to be had: the closes stay on this one
                lock.unlock();
                ::close(fd);
                return;
            }
        }
    }
    room_.wait(lock, [this] { return held_ < capacity_; });
    waiting_.push_back(fd);
    ++held_;
    lock.unlock();
    changed_.notify_one();
}

void DeferredCloser::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // ending, and every descriptor closed
        const int fd = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        ::close(fd);
        lock.lock();
        --held_;  // its room is given back only once it is closed
        room_.notify_one();
    }
}

}  // namespace host::posix
