// Closes descriptors on helper threads, so that a slow last close (a
// replaced label's blocks freed, on a file system that waits for the device
// to discard them) is off the path of the labels that follow. Such a close
// mostly waits for the device, which takes several at once: up to kThreads
// threads close side by side, started as the closes outrun them. At most
// `capacity` descriptors wait or are being closed at a time: the next one
// waits for room, so the descriptors held stay far below the open-file
// limit. The threads take no signals, and are joined, every descriptor
// closed, when the closer goes. Descriptors come from one thread at a time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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
    static constexpr std::size_t kThreads = 4;
    void run();

    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a descriptor to close, or the end
    std::condition_variable room_;     // a close done
    std::deque<int> waiting_;          // not yet taken by a thread
    std::size_t held_ = 0;             // waiting or being closed
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace host::posix
