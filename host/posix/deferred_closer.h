// Closes descriptors on a helper thread, so that a slow last close (a
// replaced label's blocks freed, on a file system that waits for the device
// to discard them) is off the path of the labels that follow. At most
// `capacity` descriptors wait at a time: the next one waits for room, so the
// descriptors held stay far below the open-file limit. The thread starts at
// the first descriptor, takes no signals, and is joined, every descriptor
// closed, when the closer goes.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace host::posix {

class DeferredCloser {
public:
    explicit DeferredCloser(std::size_t capacity) : capacity_(capacity) {}
    DeferredCloser(const DeferredCloser&) = delete;
    DeferredCloser& operator=(const DeferredCloser&) = delete;
    ~DeferredCloser();

    // Whether descriptors can wait here at all (a capacity above 0).
    bool holds_any() const { return capacity_ > 0; }
    // `fd` is closed later; with no capacity, at once.
    void close_later(int fd);

private:
    void run();

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace host::posix
