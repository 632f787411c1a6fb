#include "host/posix/deferred_closer.h"

#include <unistd.h>

#include "host/quiet_thread.h"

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
        try {
            thread_ = start_quiet_thread([this] { run(); });
        } catch (...) {
            ::close(fd);  // no thread to be had: the close stays on this one
            capacity_ = 0;
            return;
        }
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
