/*
 * Creates label files and opens lists for reading, turning errno values into a HostError that
 * carries the place of the failure. create() opens the label's own name when that is free and
 * otherwise goes through create_beside() to a temporary name. Either way the caller gets a
 * LabelOutputFile, calls write() as often as needed and then finish(); destroying it without a
 * successful finish() removes what was written. Stop signals are looked at before a file is opened
 * and when a list read is interrupted, not while a label is written.
 */
#include "host/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/posix/host_path.h"
#include "host/posix/stop_signals.h"

namespace host::posix {
namespace {

[[noreturn]] void fail(int errno_value, int location) {
    throw HostError{error_number_for(errno_value), location};
}

// Closes the descriptor unless it was handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, reporting the error a close can bring (a deferred write).
    int close() {
        // The number is forgotten before the close, so the destructor cannot close it a second
        // time and hit a descriptor opened since under the same number.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

class LabelOutputFile final : public OutputFile {
public:
    // `written_path` is where the bytes go; `final_path`, where the finished
    // label belongs (the same for a new name).
    LabelOutputFile(int fd, std::string written_path, std::string final_path)
        : fd_(fd), written_path_(std::move(written_path)), final_path_(std::move(final_path)) {}

    ~LabelOutputFile() override {
        if (finished_) return;
        // Closed before the unlink, its error ignored as the file is going anyway. After a failed
        // finish() the descriptor is already -1 and this close does nothing.
        fd_.close();
        ::unlink(written_path_.c_str());
    }

    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;  // a stop signal waits for the label to be whole
            if (n < 0) fail(errno, kAtLabelWrite);
            // A write that takes nothing and gives no error would loop forever, so it counts as a
            // full disk.
            if (n == 0) throw HostError{kDiskFull, kAtLabelWrite};
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void finish() override {
        // EINTR passes as closed: on Linux the descriptor is gone by then and must not be closed
        // again. The close comes before the rename, so a late write error leaves the earlier label
        // untouched.
        if (const int error = fd_.close(); error != 0 && error != EINTR) fail(error, kAtLabelClose);
        if (written_path_ != final_path_ && ::rename(written_path_.c_str(), final_path_.c_str()) != 0)
            fail(errno, kAtLabelRename);
        // Set last: a throw above leaves it false, and the destructor then removes the written
        // file.
        finished_ = true;
    }

private:
    Descriptor fd_;
    std::string written_path_;
    std::string final_path_;
    bool finished_ = false;
};

int open_exclusive(const std::string& path) {
    for (;;) {
        // O_EXCL makes an existing name fail with EEXIST instead of being opened, so an earlier
        // label is not written into.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

class ListInputFile final : public InputFile {
public:
    explicit ListInputFile(int fd) : fd_(fd) {}

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_.get(), buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) {
                // Throws if the interruption was a stop; after another signal the read is simply
                // tried again.
                stop_if_signalled();
                continue;
            }
            fail(errno, kAtListRead);
        }
    }

private:
    Descriptor fd_;
};

}  // namespace

std::unique_ptr<OutputFile> PosixFileSystem::create(const std::string& path) {
    stop_if_signalled();  // before a label is begun is the safe point to stop
    const std::string final_path = host_path(path);
    // The first taken name makes the streak 1, the next 15 labels go straight to a temporary file
    // and bring it to 16, and the label after those tries its own name again. A free name then
    // resets it to 0.
    if (taken_streak_ > 0 && taken_streak_ % 16 != 0) {
        ++taken_streak_;
        return create_beside(final_path);
    }
    const int fd = open_exclusive(final_path);
    if (fd >= 0) {
        taken_streak_ = 0;
        return std::make_unique<LabelOutputFile>(fd, final_path, final_path);
    }
    // With O_CREAT, ENOENT means a directory on the way is missing, not the file, so it is passed
    // on as ENOTDIR.
    if (errno != EEXIST) fail(errno == ENOENT ? ENOTDIR : errno, kAtLabelCreate);
    ++taken_streak_;
    return create_beside(final_path);
}

// A temporary file beside the label, renamed over it once complete.
std::unique_ptr<OutputFile> PosixFileSystem::create_beside(const std::string& final_path) {
    const std::string directory = parent_directory(final_path);
    // For "out/a.txt" with directory "out", process 4711 and count 0, the temporary is
    // "out/.a.txt.4711-0.tmp". It must share the label's directory, as rename() cannot cross file
    // systems.
    const std::string name = final_path.substr(directory.empty() ? 0 : final_path.rfind('/') + 1);
    const std::string prefix = (directory.empty() ? "" : (directory == "/" ? "/" : directory + "/")) + "." +
                               name + "." + std::to_string(::getpid()) + "-";
    // Only a taken name leads to another attempt; the count runs on across labels, so each attempt
    // has a new name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = prefix + std::to_string(temporary_count_++) + ".tmp";
        const int fd = open_exclusive(temporary);
        if (fd >= 0) return std::make_unique<LabelOutputFile>(fd, std::move(temporary), final_path);
        if (errno != EEXIST) fail(errno == ENOENT ? ENOTDIR : errno, kAtLabelTemporary);
    }
    fail(EEXIST, kAtLabelTemporary);
}

std::unique_ptr<InputFile> PosixFileSystem::open_for_reading(const std::string& path) {
    stop_if_signalled();
    const std::string host = host_path(path);
    int fd;
    do fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Kept now, since the stat() below may overwrite errno.
        const int error = errno;
        if (error == ENOENT) {
            // A missing file in an existing directory, or a missing directory.
            const std::string directory = parent_directory(host);
            struct stat status {};
            const bool directory_exists =
                directory.empty() || (::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
            throw HostError{directory_exists ? kFileNotFound : kPathNotFound, kAtListOpen};
        }
        fail(error, kAtListOpen);
    }
    // The file object owns the descriptor before the checks below, so a throw from them closes it.
    auto file = std::make_unique<ListInputFile>(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail(errno, kAtListOpen);
    // Opening a directory read-only succeeds on POSIX, so it has to be refused here rather than at
    // the first read.
    if (S_ISDIR(status.st_mode)) throw HostError{kAccessRefused, kAtListOpen};
    return file;
}

}  // namespace host::posix

namespace host {

std::unique_ptr<FileSystem> open_file_system() { return std::make_unique<posix::PosixFileSystem>(); }

}  // namespace host
