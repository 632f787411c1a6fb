// Files on Linux: POSIX calls, and two of Linux's own, unnamed files
// (O_TMPFILE) and linking an open file (by its descriptor, or by its
// /proc/self/fd name). A label or sheet is written where no name shows it,
// and its name only ever shows it complete:
// - where the file system allows, into an unnamed file in its directory,
//   linked under its name once written; elsewhere into a temporary file
//   beside it (".NAME.pdf.PID-N.tmp");
// - a name already taken is replaced by linking the finished file under a
//   temporary name and renaming that over the old label, provided this user
//   may write the old file (as a program that opened it would have to).
// Whatever fails, or whenever the run is stopped, the only thing removed is
// this run's own temporary name: an earlier file, or one that another run
// put in place meanwhile, stays as it is. A run killed between the link to
// the temporary name and the rename (or while writing a temporary file)
// leaves that name behind: before its first temporary name in a directory
// (a label or sheet replacing another, or a named temporary file), a run
// removes the temporary files there of processes no longer running
// (host/temporary_name.h). A run that makes no temporary name there leaves
// none and does not list the directory.
//
// Files are made, linked and renamed through a handle of their directory,
// opened at the run's first file there and kept to its end: no name is
// looked up again on the way. An unnamed file is linked as the descriptor
// itself (linkat's AT_EMPTY_PATH) where the kernel lets this process; once
// refused, the run links its /proc/self/fd name instead.
//
// Threads: create() and label_file_name() may run on several threads at
// once (host/file_system.h); what they share is atomic, the closer's,
// which takes descriptors from any thread, or the directories' handles,
// opened under a lock and closed when the file system goes.
#pragma once

#include <atomic>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "host/file_system.h"
#include "host/mutex.h"
#include "host/posix/descriptor.h"
#include "host/posix/deferred_closer.h"
#include "host/thread_annotations.h"

namespace host::posix {

// The leftovers of dead runs in one directory, removed once a run: before
// the run's first temporary name there (host/temporary_name.h). From any
// thread.
struct LeftoverSweep {
    std::string directory;
    std::atomic<bool> done = false;
};

// What a file needs of its directory: a handle (-1 where none could be
// opened: the file then goes by its whole path), whether a close can fail
// there, and its leftovers' sweep.
struct DirectoryUse {
    int handle;
    bool closes_cannot_fail;
    LeftoverSweep* leftovers;
};

class LinuxFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    std::vector<std::string> file_names(const std::string& path) override;
    std::vector<std::string> data_directories() override;
    std::optional<FileIdentity> identity(const std::string& path) override;
    std::optional<FileIdentity> standard_output_identity() override;
    bool has_one_name(const std::string& path) override;  // host/posix/linux_file_names.cpp
    std::size_t labels_in_flight() override;
    bool takes_unnamed_files(const std::string& directory) override;
    std::vector<std::string> font_files() override;
    void stop_point() override;
    bool hold_nothing() override;
    std::string settings_directory() override;
    void make_directory(const std::string& path) override;
    std::unique_ptr<FileLock> lock(const std::string& path) override;

    LinuxFileSystem();

private:
    // Holding descriptors for labels ahead and for replaced labels' closes,
    // or not (the open-file limit asked once).
    explicit LinuxFileSystem(bool room_for_descriptors);

    // Before a run's first file in `directory`: the directory opened and
    // its file system asked whether a close can fail there; later files get
    // what was kept.
    DirectoryUse prepare_directory(const char* directory) EXCLUDES(directories_mutex_);

    struct Directory {
        Directory(Descriptor opened, bool cannot_fail, const char* path)
            : handle(std::move(opened)), closes_cannot_fail(cannot_fail) {
            leftovers.directory = path;
        }
        Descriptor handle;
        bool closes_cannot_fail;
        LeftoverSweep leftovers;  // its path, and whether they were swept
    };
    std::atomic<unsigned> temporary_count_ = 0;
    std::atomic<bool> links_descriptors_ = true;  // until the kernel refuses AT_EMPTY_PATH
    Mutex directories_mutex_;
    std::deque<Directory> directories_ GUARDED_BY(directories_mutex_);  // the directories files went to (kept in place)
    DeferredCloser closer_;  // replaced labels' last closes
    std::size_t labels_in_flight_;  // the run's thread's; 0 once nothing is held
};

// The host's meaning of errno, as an error number of the fatal error report.
int error_number_for(int errno_value);

}  // namespace host::posix
