// In-memory console and files, standing in for the host in tests of the
// driver and the readers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/file_system.h"
#include "host/mutex.h"
#include "host/thread_annotations.h"
#include "text/screen_writer.h"

namespace testing_support {

class MemoryConsole final : public host::Console {
public:
    std::string screen;                // everything shown, "\n" for line ends
    bool standard_output_kept_free = false;
    std::size_t columns = text::kScreenColumns;  // a terminal's width; 0 for a pipe

    // Text into a pipe or a file: no row breaks but the line ends.
    void be_pipe() {
        columns = 0;
        writer_.set_columns(text::kEndlessRow);
    }
    std::deque<std::string> typed;     // answers to give, one per read_line

    void clear_screen() override { writer_.home(); }
    void print(std::string_view piece) override { writer_.print(screen, piece); }
    void print_plain(std::string_view text) override { writer_.print_plain(screen, text); }
    void line_end() override { writer_.line_end(screen); }
    std::size_t message_columns() override { return columns; }
    void print_row(std::string_view row) override { writer_.print_row(screen, row); }
    void keep_standard_output_free() override { standard_output_kept_free = true; }
    std::string read_line() override {
        std::string line;
        if (!typed.empty()) {
            line = typed.front();
            typed.pop_front();
        }
        line_end();
        return line;
    }

private:
    text::ScreenWriter writer_{"\n"};
};

class MemoryInputFile final : public host::InputFile {
public:
    explicit MemoryInputFile(std::string bytes, std::size_t most_per_read = 1 << 20)
        : bytes_(std::move(bytes)), most_(most_per_read) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, most_, bytes_.size() - at_});
        std::copy_n(bytes_.data() + at_, n, buffer);
        at_ += n;
        return n;
    }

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
    std::size_t add() EXCLUDES(mutex_) {
        host::MutexLock lock(mutex_);
        most_ = std::max(most_, ++now_);
        return created_++;
    }
    void remove() EXCLUDES(mutex_) {
        host::MutexLock lock(mutex_);
        --now_;
    }
    std::size_t most() const EXCLUDES(mutex_) {
        host::MutexLock lock(mutex_);
        return most_;
    }
    std::size_t now() const EXCLUDES(mutex_) {
        host::MutexLock lock(mutex_);
        return now_;
    }

private:
    mutable host::Mutex mutex_;
    std::size_t created_ GUARDED_BY(mutex_) = 0;
    std::size_t now_ GUARDED_BY(mutex_) = 0;
    std::size_t most_ GUARDED_BY(mutex_) = 0;
};

// Files by their program path; `links` gives other spellings of a file's
// path (a link, "./x"), `directories` the directories that exist.
//
// Labels are made one at a time unless `labels_ahead` says how many may be
// begun ahead; then create(), an output's writes and its destruction come
// from worker threads too, and touch nothing but the unfinished count (the
// maps are the run's thread's: set before the run, read or written in
// finish()). `unnamed_files` false makes a file system without unnamed
// files: each unfinished file is then a temporary file beside its label.
//
// With `write_error`, every write fails with that error number at the write
// step of its file's kind, as a full or failing disk makes a host's writes
// fail. A disk that is nearly full: while more than `full_above` files are
// unfinished (the one at hand counted), a create or a write fails with
// disk full. `bad_alloc_at` makes the create of that number (from 0, in
// the order the creates come, from any thread) throw std::bad_alloc. A
// disk that fills up as a file is written: a write that would take a file
// past `file_room` bytes fails with disk full. A file whose path is in
// `unrenamed` is written whole but cannot be put in place: its finish()
// fails as a rename onto it does.
class MemoryFileSystem final : public host::FileSystem {
public:
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> links;
    std::set<std::string> directories;
    std::size_t labels_ahead = 0;
    bool unnamed_files = true;
    std::vector<std::string> probed;  // the directories takes_unnamed_files() was asked about
    std::size_t files_when_probed = 0;  // how many `files` there were when the last was asked
    UnfinishedFiles unfinished;
    int write_error = 0;  // none
    std::string standard_output_file;  // the file of `files` the standard output is open on: none where empty
    std::size_t full_above = SIZE_MAX;
    std::size_t bad_alloc_at = SIZE_MAX;
    std::size_t file_room = SIZE_MAX;
    std::string settings_folder;  // settings_directory(): none where empty
    std::vector<std::string> fonts;  // font_files(), paths of `files`
    std::set<std::string> unrenamed;

    std::unique_ptr<host::OutputFile> create(const std::string& path, host::OutputKind kind = {}) override {
        auto output = std::make_unique<Output>(*this, resolved(path), kind);
        if (output->number() == bad_alloc_at) throw std::bad_alloc();
        if (unfinished.now() > full_above)
            throw host::HostError{host::kDiskFull, host::location_of(kind, host::OutputStep::kCreate)};
        return output;
    }
    std::size_t labels_in_flight() override { return labels_ahead; }
    std::vector<std::string> font_files() override { return fonts; }
    bool takes_unnamed_files(const std::string& directory) override {
        probed.push_back(directory);
        files_when_probed = files.size();
        return unnamed_files;
    }
    std::unique_ptr<host::InputFile> open_for_reading(const std::string& path) override {
        const auto found = files.find(resolved(path));
        if (found == files.end()) throw host::HostError{host::kFileNotFound, host::kAtListOpen};
        return std::make_unique<MemoryInputFile>(found->second);
    }
    bool is_file(const std::string& path) override { return files.count(resolved(path)) != 0; }
    bool is_directory(const std::string& path) override { return directories.count(path) != 0; }
    std::string settings_directory() override { return settings_folder; }
    void make_directory(const std::string& path) override { directories.insert(path); }
    // The files right in `path` (which ends in "/" or not), by name.
    std::vector<std::string> file_names(const std::string& path) override {
        const std::string start = path.ends_with('/') ? path : path + "/";
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files)
            if (name.starts_with(start) && name.find('/', start.size()) == std::string::npos)
                names.push_back(name.substr(start.size()));
        return names;
    }
    std::vector<std::string> data = {};  // the data directories
    std::vector<std::string> data_directories() override { return data; }
    // A file is its entry in `files`, whichever link names it.
    std::optional<host::FileIdentity> identity(const std::string& path) override {
        const auto found = files.find(resolved(path));
        if (found == files.end()) return std::nullopt;
        return host::FileIdentity{0, reinterpret_cast<std::uintptr_t>(&found->second)};
    }
    std::optional<host::FileIdentity> standard_output_identity() override {
        return standard_output_file.empty() ? std::nullopt : identity(standard_output_file);
    }

private:
    std::string resolved(const std::string& path) const {
        const auto link = links.find(path);
        return link == links.end() ? path : link->second;
    }

    class Output final : public host::OutputFile {
    public:
        Output(MemoryFileSystem& owner, std::string path, host::OutputKind kind)
            : owner_(owner), path_(std::move(path)), kind_(kind), number_(owner_.unfinished.add()) {}
        ~Output() override {
            if (!finished_) owner_.unfinished.remove();
        }
        std::size_t number() const { return number_; }
        void write(std::string_view bytes) override {
            const bool full = owner_.unfinished.now() > owner_.full_above || bytes.size() > owner_.file_room - bytes_.size();
            const int error = full ? host::kDiskFull : owner_.write_error;
            if (error != 0) throw host::HostError{error, host::location_of(kind_, host::OutputStep::kWrite)};
            bytes_ += bytes;
        }
        void finish() override {
            if (owner_.unrenamed.count(path_) != 0)
                throw host::HostError{host::kAccessRefused, host::location_of(kind_, host::OutputStep::kPlace)};
            owner_.files[path_] = bytes_;
            owner_.unfinished.remove();
            finished_ = true;
        }

    private:
        MemoryFileSystem& owner_;
        std::string path_;
        host::OutputKind kind_;
        std::size_t number_;
        std::string bytes_;
        bool finished_ = false;
    };
};

}  // namespace testing_support
