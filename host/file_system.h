// The files the program uses, as the label and driver code see them. The real
// implementation lives in host/posix (or host/windows); tests supply their own.
//
// Paths are the program's own texts (they may carry a drive letter and "\");
// each host maps them to its file system.
//
// Threads: everything is called from the run's own thread, except what a
// label begun ahead needs (FileSystem::labels_in_flight): create() of a
// label, label_file_name(), and that label's write(), write_out() and
// destruction, which come from worker threads, several labels at once. A
// file is used by one thread at a time, handed from one to the next under
// a lock; its finish() comes from the run's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_error.h"
#include "text/byte_source.h"

namespace host {

// A label, sheet or cover being written (its threads: see the top). Until finish() succeeds nothing is in
// place under its name: destroying an unfinished file removes what it wrote,
// and an earlier file of that name stays as it was. Writes may be of any
// size: the file gathers small ones itself (host/buffered_output_file.h).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(std::string_view bytes) = 0;
    // Writes what is gathered now, the file still unfinished: the work that
    // may run ahead of the file's turn to be put in place.
    virtual void write_out() {}
    // Puts the file in place, or throws. Any failure the file can still
    // report comes here: what is left for its destruction (a descriptor
    // closed where a close can fail in no way) may happen on another thread.
    virtual void finish() = 0;
};

// A list being read: read() gives up to `size` bytes, 0 only at the end;
// failures throw HostError. A file on a disk can also be read at any
// offset (a workbook's zip directory is at its end): seekable_size() tells
// its size now, none for a stream (a FIFO, a terminal), which read() alone
// reads; read_at() gives up to `size` bytes from `offset`, fewer only at
// the end, and leaves read()'s place wherever it was or anywhere (a reader
// uses one or the other from the point it chooses read_at()).
class InputFile : public text::ByteSource {
public:
    virtual std::optional<std::uint64_t> seekable_size() { return std::nullopt; }
    virtual std::size_t read_at([[maybe_unused]] std::uint64_t offset, [[maybe_unused]] char* buffer,
                                [[maybe_unused]] std::size_t size) {
        return 0;
    }
};

// Held while a run reads, changes and writes back a file that other runs
// change too (the printers' settings): while it is held, no other lock of
// that path, in this process or another, is.
class FileLock {
public:
    virtual ~FileLock() = default;
};

// How long lock() waits for another run's lock at most.
inline constexpr int kMostLockWaitSeconds = 10;

// What tells one file from another, whatever names it: its device (volume)
// and its number there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Whether both are one existing file.
inline bool one_file(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    return a && b && *a == *b;
}

// A sheet written to this path goes to the standard output.
inline constexpr std::string_view kStandardOutputPath = "-";

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Failures throw HostError with the program's error number, at the
    // locations of the file's kind. A sheet or a cover (is_named_output)
    // also goes where no name is made: to the standard output for
    // kStandardOutputPath, and straight into an existing output that is no
    // regular file (a device, a FIFO), as a stream; through a symbolic link,
    // to the file it names, the link kept. Also from worker threads, several
    // at once, for labels where labels_in_flight() is above 0.
    virtual std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind = OutputKind::kLabel) = 0;
    virtual std::unique_ptr<InputFile> open_for_reading(const std::string& path) = 0;
    // Whether `path` names an existing file (not a directory). Never fails.
    virtual bool is_file(const std::string& path) = 0;
    // Whether `path` names an existing directory. Never fails.
    virtual bool is_directory(const std::string& path) = 0;
    // The existing file `path` names, through links: the same for every name
    // and spelling of one file; none where there is no file. Never fails.
    virtual std::optional<FileIdentity> identity(const std::string& path) = 0;
    // The file the standard output is open on; none where it is closed.
    // Never fails.
    virtual std::optional<FileIdentity> standard_output_identity() = 0;
    // Whether `path` is the standard output: kStandardOutputPath, or a name
    // of the file it is open on (/dev/stdout). Never fails.
    bool is_standard_output(const std::string& path) {
        return path == kStandardOutputPath || one_file(identity(path), standard_output_identity());
    }
    // The names of the files (not directories) in directory `path`, in
    // byte order, without the path; none where it cannot be read. Never fails.
    virtual std::vector<std::string> file_names([[maybe_unused]] const std::string& path) { return {}; }
    // The directories installed programs keep their data in, most wanted
    // first, each ending in a separator: $XDG_DATA_DIRS (by default
    // /usr/local/share/ and /usr/share/) on POSIX systems; on Windows, which
    // has no such place, share\ beside the program. Never fails.
    virtual std::vector<std::string> data_directories() { return {}; }
    // Whether both paths name one existing file, however they are spelt
    // (another spelling, a link). Never fails.
    bool same_file(const std::string& a, const std::string& b) { return one_file(identity(a), identity(b)); }
    // Whether the existing file `path` names is reached through no name but
    // the one `path`'s last part spells (after any drive and separator),
    // that name in another ASCII case, or, for a name with bytes beyond
    // ASCII, another spelling of it: one entry, no symbolic link, no other
    // link, on a file system that gives an entry no second name (no short
    // names). False where the host cannot tell, as here. Never fails.
    virtual bool has_one_name([[maybe_unused]] const std::string& path) { return false; }
    // The file name of a label with this stem (already free of "/", "\",
    // ":" and control bytes): the stem and ".pdf", with whatever else this
    // host's names cannot hold made plain. Also from worker threads.
    virtual std::string label_file_name(std::string_view stem) const { return std::string(stem) + ".pdf"; }
    // The folder of this user's settings for the program, ending in a
    // separator ($XDG_CONFIG_HOME/labelgen/ or ~/.config/labelgen/ on
    // Linux, %APPDATA%\labelgen\ on Windows); empty where none is known.
    // Never fails.
    virtual std::string settings_directory() { return {}; }
    // Makes the folder `path` (ending in a separator) and any of its
    // parents that are missing; throws HostError at kAtSettingsCreate.
    virtual void make_directory([[maybe_unused]] const std::string& path) {}
    // The lock of the file `path` (in an existing folder), held until the
    // lock goes: a lock file beside it (`path` and ".lock"; the flock of
    // Linux, LockFileEx on Windows), made where missing and left there, as
    // removing it would let two runs lock two files. Waits for another
    // run's lock kMostLockWaitSeconds at most (none where it waited that
    // long), a stop seen meanwhile; throws HostError at kAtSettingsCreate
    // where the lock file cannot be made or locked. A host with no other
    // runs (the tests', the page's memory files) locks nothing.
    virtual std::unique_ptr<FileLock> lock([[maybe_unused]] const std::string& path) {
        return std::make_unique<FileLock>();
    }

    // The font files a drawing made of pixels may use (a TrueType or
    // OpenType font with Helvetica's widths), the first that is there: the
    // one the environment's LABELGEN_FONT names, then the system's known
    // places (URW's Nimbus Sans on Linux; Arial, else the Liberation Sans
    // installed beside the program, on Windows). Never fails.
    virtual std::vector<std::string> font_files() { return {}; }

    // How many labels may be begun (create, write, write_out) on threads of
    // their own while earlier ones are finished in order on the caller's:
    // 0 where labels are made one at a time. Labels alone: begun, they hold
    // a descriptor each, so the figure stays far below the open-file limit.
    // Only into a directory that takes unnamed files, which leave nothing
    // behind when the run is killed.
    virtual std::size_t labels_in_flight() { return 0; }
    // Whether files made in `directory` (as a label's path starts: empty
    // for the current one, or ending in a separator) are unnamed until
    // finished: false where the file system has none (vfat, NFS, FUSE) and
    // where nothing can be made there at all. Never fails.
    virtual bool takes_unnamed_files([[maybe_unused]] const std::string& directory) { return false; }
    // A safe point to stop at: throws the host's stop when one has come.
    virtual void stop_point() {}
    // After a failure for want of space, memory or descriptors: waits until
    // whatever is held for later (a replaced label's last close, which
    // frees its blocks) is let go, and from then on holds nothing and
    // begins no label ahead (labels_in_flight() is 0), so a label made
    // again has all the run does not need. Whether anything was held for
    // later until now. From the run's thread, no label begun ahead.
    virtual bool hold_nothing() { return false; }
};

}  // namespace host
