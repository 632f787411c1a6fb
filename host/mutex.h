// A mutex, its guard and a condition variable that clang's thread-safety
// analysis follows (host/thread_annotations.h): std::mutex carries no
// annotations in libstdc++. Same cost as the standard ones they wrap.
#pragma once

#include <condition_variable>
#include <mutex>

#include "host/thread_annotations.h"

namespace host {

class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

private:
    friend class CondVar;
    std::mutex mutex_;
};

// Holds the mutex from its construction to its end; may give it back for a
// while in between (unlock, then lock again).
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;
    ~MutexLock() RELEASE() {
        if (held_) mutex_.unlock();
    }
    void unlock() RELEASE() {
        mutex_.unlock();
        held_ = false;
    }
    void lock() ACQUIRE() {
        mutex_.lock();
        held_ = true;
    }

private:
    Mutex& mutex_;
    bool held_ = true;
};

// Waits are written as loops over the condition (`while (!ready) wait(m)`):
// a predicate lambda would be a function of its own to the analysis, one
// that holds no lock.
class CondVar {
public:
    // Gives `mutex` back while waiting, and holds it again on return.
    void wait(Mutex& mutex) REQUIRES(mutex) {
        std::unique_lock lock(mutex.mutex_, std::adopt_lock);
        condition_.wait(lock);
        lock.release();
    }
    void notify_one() { condition_.notify_one(); }
    void notify_all() { condition_.notify_all(); }

private:
    std::condition_variable condition_;
};

}  // namespace host
