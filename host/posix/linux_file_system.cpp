#include "host/posix/linux_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "host/buffered_output_file.h"
#include "host/posix/descriptor.h"
#include "host/posix/host_path.h"
#include "host/posix/stop_signals.h"
#include "host/temporary_name.h"
#include "text/number_text.h"
#include "text/path_name.h"

namespace host::posix {
namespace {

[[noreturn]] void fail(int errno_value, int location) {
    throw HostError{error_number_for(errno_value), location};
}

// At a label's creation the name itself is what is being made, so ENOENT
// can only mean that a directory on the way is missing: path not found.
[[noreturn]] void fail_creating(int errno_value, int location) {
    fail(errno_value == ENOENT ? ENOTDIR : errno_value, location);
}

// `path` relative to the directory handle `at` (or AT_FDCWD).
int open_retrying(int at, const char* path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::openat(at, path, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// The directory of a host path as the system takes it ("." for the current
// one), in place for the usual short paths: asked for at every label.
class DirectoryOf {
public:
    explicit DirectoryOf(std::string_view path) {
        const std::size_t name_at = text::file_name_start(path);
        const std::size_t size = name_at <= 1 ? name_at : name_at - 1;  // "/" stays, a last "/" goes
        if (size == 0) return;
        if (size >= sizeof near_) {
            far_ = std::string(path.substr(0, size));
            text_ = far_.c_str();
            return;
        }
        path.copy(near_, size);
        near_[size] = '\0';
        text_ = near_;
    }
    DirectoryOf(const DirectoryOf&) = delete;
    DirectoryOf& operator=(const DirectoryOf&) = delete;
    const char* c_str() const { return text_; }

private:
    char near_[256];
    std::string far_;
    const char* text_ = ".";
};

// A new unnamed file in the directory: its handle, or else its path. Or -1
// with errno set.
int open_unnamed(int handle, const DirectoryOf& directory) {
    constexpr int kFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
    return handle >= 0 ? open_retrying(handle, ".", kFlags, 0666) : open_retrying(AT_FDCWD, directory.c_str(), kFlags, 0666);
}

// "/proc/self/fd/N": the unnamed file of descriptor N, for linkat().
class DescriptorPath {
public:
    explicit DescriptorPath(int fd) {
        constexpr std::string_view kStart = "/proc/self/fd/";
        kStart.copy(text_, kStart.size());
        *text::put_decimal(text_ + kStart.size(), static_cast<unsigned>(fd)) = '\0';
    }
    const char* c_str() const { return text_; }

private:
    char text_[14 + text::kMostDecimalDigits + 1];
};

// ".NAME.pdf.PID-N.tmp" beside the label, a name no label can have that
// says whose it is: the first N that `take` can make its own (false when
// the name is taken), or a failure at `location`.
template <typename Take>
std::string temporary_name(const std::string& final_path, std::atomic<unsigned>& count, int location, Take take) {
    const std::size_t name_at = text::file_name_start(final_path);
    const std::string prefix =
        final_path.substr(0, name_at) + "." + final_path.substr(name_at) + "." + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = prefix + std::to_string(count++) + ".tmp";
        if (take(temporary)) return temporary;
        if (errno != EEXIST) fail_creating(errno, location);
    }
    fail(EEXIST, location);
}

// Whether the last part of the path fits the directory's file system (and
// the path the system's limit). A directory that cannot be asked says
// nothing here: the creation itself reports it.
bool name_fits(const std::string& path) {
    const std::size_t name_size = path.size() - text::file_name_start(path);
    const long most = ::pathconf(DirectoryOf(path).c_str(), _PC_NAME_MAX);
    if (most > 0 && name_size > static_cast<std::size_t>(most)) return false;
    return path.size() < PATH_MAX;
}

// Whether closing a file in `directory` can report nothing: on these file
// systems a close has no step that can fail (a write error shows in write
// or fsync, never at the close), so the last close of a label already in
// place loses nothing when it is made later. On any other, the close is
// waited for and its error reported. Asked once a directory: its files are
// on its file system.
bool closes_cannot_fail(const char* directory) {
    struct statfs status {};
    if (::statfs(directory, &status) != 0) return false;
    switch (static_cast<unsigned long>(status.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC: return true;
    default: return false;
    }
}

// The directory `use` as the *at() calls take it, and where a path in it
// starts for them: its last part, or without a handle the whole path.
// Removes the leftovers of dead runs in `sweep`'s directory, the first time
// this run asks; later calls, also from other threads, return at once.
// Another thread's own temporary names are never among them.
void remove_leftovers(const char* directory);
void remove_leftovers_once(LeftoverSweep* sweep) {
    if (sweep != nullptr && !sweep->done.exchange(true)) remove_leftovers(sweep->directory.c_str());
}

int handle_of(DirectoryUse use) { return use.handle >= 0 ? use.handle : AT_FDCWD; }
std::size_t name_start(DirectoryUse use, const std::string& path) {
    return use.handle >= 0 ? text::file_name_start(path) : 0;
}

// What the files put in place share with the file system that made them,
// from any thread.
struct Placing {
    std::atomic<unsigned>& temporary_count;
    std::atomic<bool>& links_descriptors;  // whether AT_EMPTY_PATH is still to be tried
    DeferredCloser& closer;
};

// A label, a sheet or a cover, written where no name shows it and put
// under its name when complete; its steps fail at the locations of its kind.
class PlacedOutputFile final : public BufferedOutputFile {
public:
    // `temporary` is the named temporary file the bytes go to, or empty for
    // an unnamed one; `directory`: the one both are in.
    PlacedOutputFile(int fd, OutputKind kind, std::string final_path, std::string temporary, const Placing& placing,
                     DirectoryUse directory)
        : fd_(fd),
          kind_(kind),
          final_(std::move(final_path)),
          temporary_(std::move(temporary)),
          placing_(placing),
          directory_(handle_of(directory)),
          leftovers_(directory.leftovers),
          name_at_(name_start(directory, final_)),
          close_reports_nothing_(kind == OutputKind::kLabel && temporary_.empty() && directory.closes_cannot_fail) {}

    ~PlacedOutputFile() override {
        // Ours alone; an unnamed file goes with its descriptor.
        if (!temporary_.empty()) ::unlinkat(directory_, in_directory(temporary_), 0);
    }

private:
    int at(OutputStep step) const { return location_of(kind_, step); }

    // A path beside the label's as the directory's handle takes it: its
    // last part (the whole path where there is no handle).
    const char* in_directory(const std::string& path) const { return path.c_str() + name_at_; }
    const char* name() const { return in_directory(final_); }

    void write_through(std::string_view bytes) override {
        // A sheet can be any length: a stop is seen at each of its blocks,
        // and the unfinished sheet goes with its file (a cover, written as
        // one, too). A label is small and a stop waits for it to be whole.
        if (kind_ != OutputKind::kLabel) stop_if_signalled();
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;  // a stop signal waits for the file to be whole
            if (n < 0) fail(errno, at(OutputStep::kWrite));
            if (n == 0) throw HostError{kDiskFull, at(OutputStep::kWrite)};
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void complete() override {
        if (temporary_.empty()) {
            finish_unnamed();
        } else {
            if (const int error = fd_.close(); error != 0) fail(error, at(OutputStep::kClose));
            finish_named();
        }
    }

    // Links the unnamed file under `name` in its directory; false with
    // errno set. Without CAP_DAC_READ_SEARCH (before Linux 6.10, for any
    // file) the kernel refuses the descriptor itself with ENOENT: from
    // then on the run links through /proc, where that is not asked.
    bool link_as(const char* name) const {
        if (placing_.links_descriptors.load(std::memory_order_relaxed)) {
            if (::linkat(fd_.get(), "", directory_, name, AT_EMPTY_PATH) == 0) return true;
            if (errno != ENOENT && errno != EPERM) return false;
            placing_.links_descriptors.store(false, std::memory_order_relaxed);
        }
        const DescriptorPath self(fd_.get());
        return ::linkat(AT_FDCWD, self.c_str(), directory_, name, AT_SYMLINK_FOLLOW) == 0;
    }

    void finish_unnamed() {
        if (!link_as(name())) {
            if (errno != EEXIST) fail_creating(errno, at(OutputStep::kPlace));
            check_replaceable();
            // From the link to the rename a kill leaves the temporary
            // name behind (Linux links no file over a name): nothing else
            // is done in between, and the next run there removes it.
            Descriptor replaced(hold_replaced());
            temporary_ = link_temporary();
            rename_into_place(replaced);
        }
        // Where the close can report nothing, it is left to the file's
        // release, which the caller may make elsewhere.
        if (close_reports_nothing_) return;
        if (const int error = fd_.close(); error != 0) fail(error, at(OutputStep::kClose));
    }

    void finish_named() {
        if (::linkat(directory_, in_directory(temporary_), directory_, name(), 0) == 0) {
            ::unlinkat(directory_, in_directory(temporary_), 0);
            temporary_.clear();
            return;
        }
        const int error = errno;
        struct stat status {};
        const bool taken = error == EEXIST || ::fstatat(directory_, name(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        // A file system without hard links still renames.
        if (!taken && error != EPERM && error != EOPNOTSUPP && error != ENOSYS) fail_creating(error, at(OutputStep::kPlace));
        if (taken) check_replaceable();
        Descriptor replaced(hold_replaced());
        rename_into_place(replaced);
    }

    // The label there may be replaced only by a user who may write it.
    void check_replaceable() const {
        if (::faccessat(directory_, name(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
            fail(errno, at(OutputStep::kPlace));
    }

    std::string link_temporary() {
        remove_leftovers_once(leftovers_);
        return temporary_name(final_, placing_.temporary_count, at(OutputStep::kTemporary),
                              [this](const std::string& name) { return link_as(in_directory(name)); });
    }

    // A replaced label is held across the rename (O_PATH: no I/O, nothing
    // a device or FIFO would notice) and its last close, which frees its
    // blocks, left to the closer; -1 where nothing is held. A sheet or a
    // cover is a run's one file: the run would wait for that close at its
    // end all the same, so it is not worth a thread.
    int hold_replaced() const {
        return kind_ == OutputKind::kLabel && placing_.closer.holds_any()
                   ? ::openat(directory_, name(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                   : -1;
    }

    // The rename itself stays a plain one, with the flush ext4 gives a file
    // renamed over another.
    void rename_into_place(Descriptor& replaced) {
        if (::renameat(directory_, in_directory(temporary_), directory_, name()) != 0) fail(errno, at(OutputStep::kPlace));
        temporary_.clear();
        if (replaced.get() >= 0) placing_.closer.close_later(replaced.release());
    }

    Descriptor fd_;
    OutputKind kind_;
    std::string final_;
    std::string temporary_;
    Placing placing_;
    int directory_;         // its directory's handle, or AT_FDCWD
    LeftoverSweep* leftovers_;  // its directory's dead runs' temporary names
    std::size_t name_at_;   // where a path's part that `directory_` takes starts
    bool close_reports_nothing_;
};

// A sheet or a cover written straight into an output that is no regular
// file (a device, a FIFO, the standard output): no temporary file and no
// rename, the bytes go as they are made. A stop is seen at every block,
// also while a reader is slow to take them.
class StreamOutputFile final : public BufferedOutputFile {
public:
    // `owned`: the descriptor is this file's to close.
    StreamOutputFile(int fd, bool owned, OutputKind kind) : fd_(owned ? fd : -1), out_(fd), kind_(kind) {}

private:
    int at(OutputStep step) const { return location_of(kind_, step); }

    void write_through(std::string_view bytes) override {
        while (!bytes.empty()) {
            stop_if_signalled();
            const ssize_t n = ::write(out_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                wait_until_ready(out_, POLLOUT);
                continue;
            }
            if (n < 0) fail(errno, at(OutputStep::kWrite));
            if (n == 0) throw HostError{kDiskFull, at(OutputStep::kWrite)};
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void complete() override {
        if (fd_.get() < 0) return;
        if (const int error = fd_.close(); error != 0) fail(error, at(OutputStep::kClose));
    }

    Descriptor fd_;
    int out_;
    OutputKind kind_;
};

// Opens an existing output that is no regular file for writing, failing at
// `create_at`. A FIFO without a reader is waited for, looking at the stop
// note.
int open_stream(const std::string& path, int create_at) {
    for (;;) {
        stop_if_signalled();
        const int fd = open_retrying(AT_FDCWD, path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno != ENXIO) fail(errno, create_at);
        ::poll(nullptr, 0, kStopCheckMs);  // a FIFO with no reader yet
    }
}

// Whether the kernel would follow the symbolic link `link` (its status
// `link_status`) for this process with its protected_symlinks on: a link of
// this user's, or of its folder's owner, or one in a folder that is not
// both world-writable and sticky. The program resolves a named output's
// links itself, where the kernel's rule is not asked: it asks it here.
bool kernel_would_follow(const std::string& link, const struct stat& link_status) {
    if (link_status.st_uid == ::geteuid()) return true;
    const std::size_t name_at = text::file_name_start(link);
    const std::string folder = name_at == 0 ? "." : link.substr(0, name_at);
    struct stat folder_status {};
    if (::stat(folder.c_str(), &folder_status) != 0) return false;
    const bool shared = (folder_status.st_mode & S_ISVTX) != 0 && (folder_status.st_mode & S_IWOTH) != 0;
    return !shared || folder_status.st_uid == link_status.st_uid;
}

// The path of the file a sheet or cover replaces: through symbolic links
// on the last part of the path, the file they name, so the link stays (a
// link that points nowhere: where its target would be). Followed a step at
// a time, each link as the kernel's rule allows (RefusedLink otherwise),
// asked at each step, so where a step ends at a file, it is that name that
// is replaced, never a link put there later. Too many links fail at
// `create_at`.
std::string followed(const std::string& path, int create_at) {
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return at;
        if (!kernel_would_follow(at, status)) throw RefusedLink{at};
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(at.c_str(), target.data(), target.size());
        if (size <= 0) return at;
        target.resize(static_cast<std::size_t>(size));
        at = target.starts_with('/') ? target : at.substr(0, text::file_name_start(at)) + target;
    }
    fail(ELOOP, create_at);
}

// A list read a block at a time. Every read first looks at the stop note,
// and input that can keep the program waiting (a FIFO without a writer, a
// terminal) is waited for in short steps, so a stop signal is seen within a
// fraction of a second however long the list is or however long it waits.
class ListInputFile final : public InputFile {
public:
    ListInputFile(int fd, bool may_wait, bool seekable) : fd_(fd), may_wait_(may_wait), seekable_(seekable) {}

    std::optional<std::uint64_t> seekable_size() override {
        if (!seekable_) return std::nullopt;
        struct stat status {};
        if (::fstat(fd_.get(), &status) != 0) fail(errno, kAtListRead);
        return static_cast<std::uint64_t>(status.st_size);
    }

    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
        for (;;) {
            stop_if_signalled();
            const ssize_t n = ::pread(fd_.get(), buffer, size, static_cast<off_t>(offset));
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR || errno == EAGAIN) continue;
            fail(errno, kAtListRead);
        }
    }

    std::size_t read(char* buffer, std::size_t size) override {
        for (;;) {
            stop_if_signalled();
            if (may_wait_) wait_until_ready(fd_.get(), POLLIN);
            const ssize_t n = ::read(fd_.get(), buffer, size);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR || errno == EAGAIN) continue;
            fail(errno, kAtListRead);
        }
    }

private:
    Descriptor fd_;
    bool may_wait_;
    bool seekable_;  // a regular file
};

// Whether process `pid` is surely gone: one that exists, also another
// user's (EPERM), keeps its files.
bool process_gone(unsigned long pid) {
    return pid <= static_cast<unsigned long>(INT_MAX) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that processes no longer running left in
// `directory`: regular files of the pattern alone, untouched for
// kLeftoverAgeSeconds, never one of this run.
void remove_leftovers(const char* directory) {
    const int fd = open_retrying(AT_FDCWD, directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* entries = ::fdopendir(fd);
    if (entries == nullptr) {
        ::close(fd);
        return;
    }
    const auto self = static_cast<unsigned long>(::getpid());
    const time_t old = ::time(nullptr) - kLeftoverAgeSeconds;
    while (const dirent* entry = ::readdir(entries)) {
        const unsigned long owner = temporary_name_owner(entry->d_name);
        if (owner == 0 || owner == self || !process_gone(owner)) continue;
        struct stat status {};
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_mtime < old)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace

namespace {

// Labels begun ahead and replaced labels' closes hold descriptors only
// where the open-file limit leaves room for them many times over; a tight
// limit makes labels one at a time and keeps every close on the run's own
// thread, as if neither existed.
bool room_for_descriptors() {
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= 256;
}

}  // namespace

LinuxFileSystem::LinuxFileSystem() : LinuxFileSystem(room_for_descriptors()) {}

LinuxFileSystem::LinuxFileSystem(bool room_for_descriptors)
    : closer_(room_for_descriptors ? 16 : 0), labels_in_flight_(room_for_descriptors ? 32 : 0) {}

std::size_t LinuxFileSystem::labels_in_flight() { return labels_in_flight_; }

// An unnamed file made there and let go at once: nothing else tells (a FUSE
// file system answers for itself, and statfs names no such feature).
bool LinuxFileSystem::takes_unnamed_files(const std::string& directory) {
    const int fd = open_unnamed(-1, DirectoryOf(host_path(directory)));
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void LinuxFileSystem::stop_point() { stop_if_signalled(); }

DirectoryUse LinuxFileSystem::prepare_directory(const char* directory) {
    MutexLock lock(directories_mutex_);
    for (Directory& known : directories_)
        if (known.leftovers.directory == directory) return {known.handle.get(), known.closes_cannot_fail, &known.leftovers};
    // O_PATH: a handle to name files by, which asks no read permission.
    Directory& added = directories_.emplace_back(
        Descriptor(open_retrying(AT_FDCWD, directory, O_PATH | O_DIRECTORY | O_CLOEXEC)), closes_cannot_fail(directory), directory);
    return {added.handle.get(), added.closes_cannot_fail, &added.leftovers};
}

bool LinuxFileSystem::hold_nothing() {
    labels_in_flight_ = 0;
    return closer_.stop_holding();
}

std::unique_ptr<OutputFile> LinuxFileSystem::create(const std::string& path, OutputKind kind) {
    stop_if_signalled();  // before a file is begun is the safe point to stop
    const int create_at = location_of(kind, OutputStep::kCreate);
    std::string final_path = host_path(path);
    if (is_named_output(kind)) {
        if (path == kStandardOutputPath) return std::make_unique<StreamOutputFile>(STDOUT_FILENO, false, kind);
        // Another user's link in a shared folder is refused before anything
        // is opened through it, a device or FIFO too.
        std::string through = followed(final_path, create_at);
        struct stat status {};
        if (::stat(final_path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            return std::make_unique<StreamOutputFile>(open_stream(final_path, create_at), true, kind);
        final_path = std::move(through);
    }
    // An unnamed file learns its name only when it is linked: a sheet's or
    // cover's name (the user's to choose) that the file system cannot hold
    // is refused now, before a sheet's list is read for it.
    if (is_named_output(kind) && !name_fits(final_path)) throw HostError{kBadFileName, create_at};
    // Unnamed first, in every directory: a run's lists may lie on several
    // file systems. Where there are none (EOPNOTSUPP, or EISDIR and EINVAL
    // from a kernel without them) the named file costs one more call.
    const DirectoryOf directory(final_path);
    const DirectoryUse use = prepare_directory(directory.c_str());
    const Placing placing{temporary_count_, links_descriptors_, closer_};
    if (const int fd = open_unnamed(use.handle, directory); fd >= 0)
        return std::make_unique<PlacedOutputFile>(fd, kind, std::move(final_path), "", placing, use);
    // These hold for any file; for others a named file is tried, whose
    // errors are those every file system gives (a directory removed under
    // the program refuses unnamed files with EPERM, a named one with ENOENT).
    if (const int error = errno; error == EMFILE || error == ENFILE || error == ENOSPC || error == EDQUOT ||
                                 error == EROFS || error == ENOMEM)
        fail_creating(error, create_at);
    int fd = -1;
    const std::size_t name_at = name_start(use, final_path);
    remove_leftovers_once(use.leftovers);
    std::string temporary = temporary_name(final_path, temporary_count_, create_at, [&](const std::string& name) {
        fd = open_retrying(handle_of(use), name.c_str() + name_at, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    return std::make_unique<PlacedOutputFile>(fd, kind, std::move(final_path), std::move(temporary), placing, use);
}

std::unique_ptr<InputFile> LinuxFileSystem::open_for_reading(const std::string& path) {
    stop_if_signalled();
    const std::string host = host_path(path);
    // Not blocking: a FIFO without a writer would hold the open itself.
    const int fd = open_retrying(AT_FDCWD, host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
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
    Descriptor guard(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail(errno, kAtListOpen);
    if (S_ISDIR(status.st_mode)) throw HostError{kAccessRefused, kAtListOpen};
    const bool may_wait = !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode);
    return std::make_unique<ListInputFile>(guard.release(), may_wait, S_ISREG(status.st_mode));
}

// URW's Nimbus Sans, Helvetica's metric twin, where Debian's
// fonts-urw-base35 (and gsfonts before it) and other distributions put it.
constexpr const char* kKnownFonts[] = {
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
};

std::vector<std::string> LinuxFileSystem::font_files() {
    std::vector<std::string> fonts;
    if (const char* chosen = std::getenv("LABELGEN_FONT"); chosen != nullptr && *chosen != '\0') fonts.emplace_back(chosen);
    fonts.insert(fonts.end(), std::begin(kKnownFonts), std::end(kKnownFonts));
    return fonts;
}

bool LinuxFileSystem::is_file(const std::string& path) {
    struct stat status {};
    return ::stat(host_path(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

std::string LinuxFileSystem::settings_directory() {
    // The XDG base directories: a relative $XDG_CONFIG_HOME is to be ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/labelgen/";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/labelgen/";
    return {};
}

void LinuxFileSystem::make_directory(const std::string& path) {
    const std::string folder = host_path(path);
    // Each missing folder on the way, the user's alone (0700, as the XDG
    // base directories ask), from the outermost in.
    for (std::size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, kAtSettingsCreate);
    }
}

namespace {

class HeldLock final : public FileLock {
public:
    explicit HeldLock(Descriptor fd) : fd_(std::move(fd)) {}

private:
    Descriptor fd_;  // the lock goes with its last descriptor
};

}  // namespace

std::unique_ptr<FileLock> LinuxFileSystem::lock(const std::string& path) {
    const std::string lock_path = host_path(path) + ".lock";
    // Never through a link: the lock file is the user's own, beside the file.
    // Open for writing, as an exclusive lock asks on NFS (where Linux makes
    // flock a lock of the whole file).
    Descriptor fd(open_retrying(AT_FDCWD, lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (fd.get() < 0) fail(errno, kAtSettingsCreate);
    // Asked in steps, so a stop is seen and the wait has its bound.
    for (int waited = 0;; waited += kStopCheckMs) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return std::make_unique<HeldLock>(std::move(fd));
        if (errno != EWOULDBLOCK && errno != EINTR) fail(errno, kAtSettingsCreate);
        stop_if_signalled();
        if (waited >= kMostLockWaitSeconds * 1000) return nullptr;
        ::poll(nullptr, 0, kStopCheckMs);
    }
}

bool LinuxFileSystem::is_directory(const std::string& path) {
    struct stat status {};
    return ::stat(host_path(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> LinuxFileSystem::file_names(const std::string& path) {
    const std::string directory = host_path(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
    std::vector<std::string> names;
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        struct stat status {};
        if (::fstatat(::dirfd(listing.get()), name.c_str(), &status, 0) == 0 && !S_ISDIR(status.st_mode))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> LinuxFileSystem::data_directories() {
    // The data directories of freedesktop.org's base directory rules (XDG_DATA_DIRS).
    const char* variable = std::getenv("XDG_DATA_DIRS");
    const std::string list = variable != nullptr && *variable != '\0' ? variable : "/usr/local/share/:/usr/share/";
    std::vector<std::string> directories;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(':', at), list.size());
        // Relative entries are invalid there and are ignored.
        if (end > at && list[at] == '/') directories.push_back(list.substr(at, end - at) + (list[end - 1] == '/' ? "" : "/"));
        at = end + 1;
    }
    return directories;
}

namespace {

std::optional<FileIdentity> identity_of(int result, const struct stat& status) {
    if (result != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

std::optional<FileIdentity> LinuxFileSystem::identity(const std::string& path) {
    struct stat status {};
    return identity_of(::stat(host_path(path).c_str(), &status), status);
}

std::optional<FileIdentity> LinuxFileSystem::standard_output_identity() {
    struct stat status {};
    return identity_of(::fstat(STDOUT_FILENO, &status), status);
}

int error_number_for(int errno_value) {
    switch (errno_value) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY: return kAccessRefused;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENOMEM: return kOutOfMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EROFS: return kWriteProtected;
    case ENXIO:
    case ENODEV: return kDriveNotReady;
    case EIO: return kDeviceIoError;
    default: return kOtherFileError;
    }
}

}  // namespace host::posix
