// Files and a console held in memory, for runs that must touch no disk: the
// page server runs the program's own modes over these, on the lists its
// page sends, and hands back the documents and console lines they made; the
// tests run the driver and the readers over them, with the faults of a real
// disk made to order.
// Threads: a MemoryFiles and a LineConsole are used by the run's thread,
// but for labels begun ahead (`labels_ahead` above 0): then create(), an
// output's writes and its destruction come from worker threads too, and
// touch nothing but the unfinished count (UnfinishedFiles locks); the maps
// are the run's thread's, set before the run and read or written in
// finish().
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/file_system.h"
#include "host/mutex.h"
#include "host/thread_annotations.h"

namespace host {

// A file given as its bytes, read back in pieces of at most `most_per_read`.
class MemoryInputFile final : public InputFile {
public:
    explicit MemoryInputFile(std::string bytes, std::size_t most_per_read = std::size_t{1} << 20)
        : bytes_(std::move(bytes)), most_(most_per_read) {}
    std::size_t read(char* buffer, std::size_t size) override;
    std::optional<std::uint64_t> seekable_size() override { return bytes_.size(); }
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;

private:
    std::string bytes_;
    std::size_t most_;
    std::size_t at_ = 0;
};

// Files created and neither finished nor given up: how many there are now
// and the most there were at once, counted from any thread. A copy counts
// its own files, from none.
class UnfinishedFiles {
public:
    UnfinishedFiles() = default;
    UnfinishedFiles(const UnfinishedFiles&) {}
    UnfinishedFiles& operator=(const UnfinishedFiles&) { return *this; }

    // How many files were created before this one.
    std::size_t add() EXCLUDES(mutex_);
    void remove() EXCLUDES(mutex_);
    std::size_t most() const EXCLUDES(mutex_);
    std::size_t now() const EXCLUDES(mutex_);

private:
    mutable Mutex mutex_;
    std::size_t created_ GUARDED_BY(mutex_) = 0;
    std::size_t now_ GUARDED_BY(mutex_) = 0;
    std::size_t most_ GUARDED_BY(mutex_) = 0;
};

// The files of one run, by their program path: only the names put in
// `files` exist, and what a run writes stays there, whole once finished (a
// file shows under its name only complete, as a real one does). `links`
// gives other spellings of a file's path (a link, "./x"), `directories` the
// directories that exist; `data`, `fonts` and `settings_folder` answer
// data_directories(), font_files() and settings_directory().
//
// The host's installed data is read through `installed` where one is
// given: the font files it names, the files under its data directories (the
// label makers' database) and under the user's settings folder (the
// printers' saved corrections), never written. A run can read no other file.
//
// A disk's faults, as a test asks for them: with `write_error`, every
// write fails with that error number at the write step of its file's kind,
// as a failing disk makes a host's writes fail. A disk that is nearly full:
// while more than `full_above` files are unfinished (the one at hand
// counted), a create or a write fails with disk full. `bad_alloc_at` makes
// the create of that number (from 0, in the order the creates come, from
// any thread) throw std::bad_alloc. A disk that fills up as a file is
// written: a write that would take a file past `file_room` bytes fails
// with disk full. A file whose path is in `unrenamed` is written whole but
// cannot be put in place: its finish() fails as a rename onto it does.
// `unnamed_files` false makes a file system without unnamed files
// (takes_unnamed_files(), whose questions `probed` records).
class MemoryFiles final : public FileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> links;
    std::set<std::string> directories;
    FileSystem* installed = nullptr;
    std::vector<std::string> data;   // the data directories, before `installed`'s
    std::vector<std::string> fonts;  // font_files(), paths of `files`, before `installed`'s
    std::string settings_folder;     // settings_directory(); else `installed`'s, none where empty
    std::string standard_output_file;  // the file of `files` the standard output is open on: none where empty
    std::size_t labels_ahead = 0;
    bool unnamed_files = true;
    std::vector<std::string> probed;  // the directories takes_unnamed_files() was asked about
    std::size_t files_when_probed = 0;  // how many `files` there were when the last was asked
    UnfinishedFiles unfinished;
    int write_error = 0;  // none
    std::size_t full_above = SIZE_MAX;
    std::size_t bad_alloc_at = SIZE_MAX;
    std::size_t file_room = SIZE_MAX;
    std::set<std::string> others_links;  // another user's links in a shared folder: refused as the host refuses them
    std::set<std::string> unrenamed;

    std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind = OutputKind::kLabel) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    // A file is its entry in `files`, whichever link names it.
    std::optional<FileIdentity> identity(const std::string& path) override;
    std::optional<FileIdentity> standard_output_identity() override;
    // The files right in `path` (which ends in "/" or not), by name; those
    // of `installed` under its data and settings folders.
    std::vector<std::string> file_names(const std::string& path) override;
    std::vector<std::string> data_directories() override;
    std::vector<std::string> font_files() override;
    std::string settings_directory() override;
    void make_directory(const std::string& path) override { directories.insert(path); }
    std::size_t labels_in_flight() override { return labels_ahead; }
    bool takes_unnamed_files(const std::string& directory) override;

private:
    bool is_installed_data(const std::string& path);
    std::string resolved(const std::string& path) const;
};

// Each line the run shows, whole: no screen, no fit rule. Answers nothing
// (a closed input).
class LineConsole final : public Console {
public:
    std::vector<std::string> lines;

    void clear_screen() override {}
    void print(std::string_view piece) override { row_ += piece; }
    void print_plain(std::string_view text) override { row_ += text; }
    std::size_t message_columns() override { return 0; }  // as a pipe: one line a message
    void print_row(std::string_view row) override { row_ += row; }
    void line_end() override;
    std::string read_line() override { return {}; }
    void keep_standard_output_free() override {}

private:
    std::string row_;
};

}  // namespace host
