/*
 * Keeps a run's files in maps and its console lines in a vector. create() hands out an output that
 * gathers its bytes privately, and finish() moves them into `files`, where open_for_reading() and
 * the other lookups find them. File lookups follow `links` first and turn to `installed` only for
 * paths is_installed_data() accepts. An output counts in `unfinished` from its construction until
 * it is finished or destroyed, and the disk-full checks read that count.
 */
#include "host/memory_files.h"

#include <new>

namespace host {
namespace {

// Written into a buffer that becomes the file only when finished.
class MemoryOutputFile final : public OutputFile {
public:
    MemoryOutputFile(MemoryFiles& owner, std::string path, OutputKind kind)
        : owner_(owner), path_(std::move(path)), kind_(kind), number_(owner_.unfinished.add()) {}
    MemoryOutputFile(const MemoryOutputFile&) = delete;
    MemoryOutputFile& operator=(const MemoryOutputFile&) = delete;
    // An output dropped before finish() leaves no file, only its count to give back. After
    // finish() the count is already lowered, and lowering it twice would wrap the unsigned number.
    ~MemoryOutputFile() override {
        if (!finished_) owner_.unfinished.remove();
    }
    std::size_t number() const { return number_; }
    void write(std::string_view bytes) override {
        // Checked before appending, so a refused write leaves the buffer as it was. With a
        // `file_room` of 10 and 8 bytes held, 2 more pass and 3 fail.
        const bool full = owner_.unfinished.now() > owner_.full_above || bytes.size() > owner_.file_room - bytes_.size();
        const int error = full ? kDiskFull : owner_.write_error;
        if (error != 0) throw HostError{error, location_of(kind_, OutputStep::kWrite)};
        bytes_ += bytes;
    }
    void finish() override {
        // Thrown before anything moves: `finished_` stays false, so the destructor still lowers
        // the count.
        if (owner_.unrenamed.count(path_) != 0) throw HostError{kAccessRefused, location_of(kind_, OutputStep::kPlace)};
        owner_.files[path_] = std::move(bytes_);
        owner_.unfinished.remove();
        finished_ = true;
    }

private:
    MemoryFiles& owner_;
    std::string path_;
    OutputKind kind_;
    std::size_t number_;
    std::string bytes_;
    bool finished_ = false;
};

template <class T>
std::vector<T> joined(std::vector<T> first, const std::vector<T>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

}  // namespace

std::size_t MemoryInputFile::read(char* buffer, std::size_t size) {
    // `at_` never passes the size, so the subtraction cannot wrap. Ten bytes with `most_` 4 come
    // back as 4, 4, 2, then 0 for the end.
    const std::size_t n = std::min({size, most_, bytes_.size() - at_});
    std::copy_n(bytes_.data() + at_, n, buffer);
    at_ += n;
    return n;
}

std::size_t MemoryInputFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
    // Must come before the subtraction below, which would wrap for an offset past the end.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min({size, most_, bytes_.size() - static_cast<std::size_t>(offset)});
    std::copy_n(bytes_.data() + offset, n, buffer);
    return n;
}

std::size_t UnfinishedFiles::add() {
    MutexLock lock(mutex_);
    most_ = std::max(most_, ++now_);
    // Numbers start at 0 and are not reused, since remove() leaves `created_` alone.
    return created_++;
}

void UnfinishedFiles::remove() {
    MutexLock lock(mutex_);
    --now_;
}

std::size_t UnfinishedFiles::most() const {
    MutexLock lock(mutex_);
    return most_;
}

std::size_t UnfinishedFiles::now() const {
    MutexLock lock(mutex_);
    return now_;
}

std::string MemoryFiles::resolved(const std::string& path) const {
    // One step only: a link's target is not looked up as a link again.
    const auto link = links.find(path);
    return link == links.end() ? path : link->second;
}

std::unique_ptr<OutputFile> MemoryFiles::create(const std::string& path, OutputKind kind) {
    if (is_named_output(kind) && others_links.count(path) != 0) throw RefusedLink{path};
    auto output = std::make_unique<MemoryOutputFile>(*this, resolved(path), kind);
    // The output is already counted here; throwing destroys it, which gives the count back.
    if (output->number() == bad_alloc_at) throw std::bad_alloc();
    // With `full_above` 2, the third file open at once fails.
    if (unfinished.now() > full_above) throw HostError{kDiskFull, location_of(kind, OutputStep::kCreate)};
    return output;
}

std::unique_ptr<InputFile> MemoryFiles::open_for_reading(const std::string& path) {
    const auto found = files.find(resolved(path));
    // The reader gets its own copy, so a later finish() on the same path does not change what it
    // reads.
    if (found != files.end()) return std::make_unique<MemoryInputFile>(found->second);
    if (is_installed_data(path)) return installed->open_for_reading(path);
    throw HostError{kFileNotFound, kAtListOpen};
}

bool MemoryFiles::is_installed_data(const std::string& path) {
    // A path with ".." could pass the prefix tests below and still lead out of the folder.
    if (installed == nullptr || path.find("..") != std::string::npos) return false;
    for (const std::string& font : installed->font_files())
        if (path == font) return true;
    // Every path starts with an empty string, so an empty directory must not count.
    for (const std::string& directory : installed->data_directories())
        if (!directory.empty() && path.starts_with(directory)) return true;
    const std::string settings = installed->settings_directory();
    return !settings.empty() && path.starts_with(settings);
}

bool MemoryFiles::is_file(const std::string& path) {
    return files.count(resolved(path)) != 0 || (is_installed_data(path) && installed->is_file(path));
}

bool MemoryFiles::is_directory(const std::string& path) {
    return directories.count(path) != 0 || (is_installed_data(path) && installed->is_directory(path));
}

std::vector<std::string> MemoryFiles::file_names(const std::string& path) {
    if (is_installed_data(path)) return installed->file_names(path);
    const std::string start = path.ends_with('/') ? path : path + "/";
    std::vector<std::string> names;
    // For "a", the entry "a/b" gives "b", while "a/c/d" is left out for its second slash.
    for (const auto& [name, bytes] : files)
        if (name.starts_with(start) && name.find('/', start.size()) == std::string::npos)
            names.push_back(name.substr(start.size()));
    return names;
}

std::vector<std::string> MemoryFiles::data_directories() {
    return installed == nullptr ? data : joined(data, installed->data_directories());
}

std::vector<std::string> MemoryFiles::font_files() {
    return installed == nullptr ? fonts : joined(fonts, installed->font_files());
}

std::string MemoryFiles::settings_directory() {
    if (!settings_folder.empty() || installed == nullptr) return settings_folder;
    return installed->settings_directory();
}

std::optional<FileIdentity> MemoryFiles::identity(const std::string& path) {
    const auto found = files.find(resolved(path));
    if (found == files.end()) return std::nullopt;
    // A map's entries stay at their address when others are added, so this one holds while the
    // entry exists, even when its bytes are replaced.
    return FileIdentity{0, reinterpret_cast<std::uintptr_t>(&found->second)};
}

std::optional<FileIdentity> MemoryFiles::standard_output_identity() {
    return standard_output_file.empty() ? std::nullopt : identity(standard_output_file);
}

bool MemoryFiles::takes_unnamed_files(const std::string& directory) {
    probed.push_back(directory);
    files_when_probed = files.size();
    return unnamed_files;
}

void LineConsole::line_end() {
    lines.push_back(std::move(row_));
    // A moved-from string may hold anything, so the next row needs this to start empty.
    row_.clear();
}

}  // namespace host
