// A file descriptor owned: closed when it goes, unless closed or released
// on purpose. Moving hands the descriptor over.
//
// Threads: one owner at a time; the number itself may be read by others
// while the owner keeps it open.
#pragma once

#include <unistd.h>

#include <cerrno>

namespace host::posix {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, reporting the error a close can bring (a deferred write).
    int close() {
        const int fd = release();
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace host::posix
