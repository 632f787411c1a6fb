// Closes descriptors on helper threads, so that a slow last close (a
// replaced label's blocks freed, on a file system that waits for the device
// to discard them) is off the path of the labels that follow. Such a close
// mostly waits for the device, which takes several at once: up to kThreads
// threads close side by side, started as the closes outrun them. The first
// descriptor waits for a second one before a thread starts (a run that
// hands over one alone closes it when the closer goes, on its own
// thread, and starts none). At most
// `capacity` descriptors wait or are being closed at a time: the next one
// waits for room, so the descriptors held stay far below the open-file
// limit. The threads take no signals, and are joined, every descriptor
// closed, when the closer goes.
//
// Threads: any thread may hand descriptors over, several at once; all the
// closer's state is under its mutex (clang's -Wthread-safety checks it).
#pragma once

#include <cstddef>
#include <deque>
#include <thread>
#include <vector>

#include "host/mutex.h"
#include "host/thread_annotations.h"

namespace host::posix {

class DeferredCloser {
public:
    explicit DeferredCloser(std::size_t capacity) : capacity_(capacity) {}
    DeferredCloser(const DeferredCloser&) = delete;
    DeferredCloser& operator=(const DeferredCloser&) = delete;
    // After the last close_later() has returned.
    ~DeferredCloser();

    // Whether descriptors can wait here at all (a capacity above 0).
    bool holds_any() const EXCLUDES(mutex_);
    // `fd` is closed later; with no capacity, at once.
    void close_later(int fd) EXCLUDES(mutex_);
    // Waits until every descriptor handed over is closed; from then on
    // close_later() closes at once. Whether any could wait here until now.
    bool stop_holding() EXCLUDES(mutex_);

private:
    static constexpr std::size_t kThreads = 4;
    void run() EXCLUDES(mutex_);
    // Closes the descriptors no thread has taken, on the caller's thread:
    // where no thread runs.
    void close_waiting_here() REQUIRES(mutex_);

    mutable Mutex mutex_;
    CondVar changed_;  // a descriptor to close, or the end
    CondVar room_;     // a close done (every waiter wakes: room, or none held)
    std::size_t capacity_ GUARDED_BY(mutex_);  // 0 from the start, or once no thread could be had
    std::deque<int> waiting_ GUARDED_BY(mutex_);  // not yet taken by a thread
    std::size_t held_ GUARDED_BY(mutex_) = 0;     // waiting or being closed
    bool ending_ GUARDED_BY(mutex_) = false;
    std::vector<std::thread> threads_ GUARDED_BY(mutex_);
};

}  // namespace host::posix
