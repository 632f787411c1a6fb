/*
 * Keeps a run's files as a map from path to bytes, with reads falling back to the installed file
 * system. Output gathers in a MemoryOutputFile and enters the map at finish(); a lookup tries the
 * map first, so an entry there hides an installed file of the same path. Calls that pass a path on
 * to `installed` go through is_installed_data() first, which also covers a null `installed`.
 */
#include "host/memory_files.h"

#include <algorithm>

namespace host {
namespace {

// Written into a buffer that becomes the file only when finished, as a
// real file shows under its name only complete.
class MemoryOutputFile final : public OutputFile {
public:
    // Holds a reference to its owner, so the MemoryFiles must outlive it.
    MemoryOutputFile(MemoryFiles& owner, std::string path) : owner_(owner), path_(std::move(path)) {}
    void write(std::string_view bytes) override { bytes_ += bytes; }
    // Replaces any entry of the same path. The bytes are moved out, so this is meant to be called
    // once; an output dropped before it leaves no entry.
    void finish() override { owner_.files[path_] = std::move(bytes_); }

private:
    MemoryFiles& owner_;
    std::string path_;
    std::string bytes_;
};

}  // namespace

std::size_t MemoryInputFile::read(char* buffer, std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap. Ten bytes read four at a time give
    // 4, 4, 2, then 0 for the end.
    const std::size_t n = std::min(size, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, n, buffer);
    at_ += n;
    return n;
}

std::unique_ptr<OutputFile> MemoryFiles::create(const std::string& path, OutputKind) {
    return std::make_unique<MemoryOutputFile>(*this, path);
}

std::unique_ptr<InputFile> MemoryFiles::open_for_reading(const std::string& path) {
    const auto found = files.find(path);
    if (found != files.end()) return std::make_unique<MemoryInputFile>(found->second);
    if (is_installed_data(path)) return installed->open_for_reading(path);
    throw HostError{kFileNotFound, kAtListOpen};
}

bool MemoryFiles::is_installed_data(const std::string& path) {
    // The directory tests below compare only the start of the path, so one that climbs back out
    // with ".." is refused first.
    if (installed == nullptr || path.find("..") != std::string::npos) return false;
    for (const std::string& font : installed->font_files())
        if (path == font) return true;
    // An empty directory name is a prefix of every path and would let them all through, hence the
    // empty tests here and below.
    for (const std::string& directory : installed->data_directories())
        if (!directory.empty() && path.starts_with(directory)) return true;
    const std::string settings = installed->settings_directory();
    return !settings.empty() && path.starts_with(settings);
}

bool MemoryFiles::is_file(const std::string& path) {
    return files.count(path) != 0 || (is_installed_data(path) && installed->is_file(path));
}

bool MemoryFiles::is_directory(const std::string& path) {
    return is_installed_data(path) && installed->is_directory(path);
}

std::vector<std::string> MemoryFiles::file_names(const std::string& path) {
    return is_installed_data(path) ? installed->file_names(path) : std::vector<std::string>{};
}

std::vector<std::string> MemoryFiles::data_directories() {
    return installed == nullptr ? std::vector<std::string>{} : installed->data_directories();
}

std::string MemoryFiles::settings_directory() {
    return installed == nullptr ? std::string() : installed->settings_directory();
}

std::vector<std::string> MemoryFiles::font_files() {
    return installed == nullptr ? std::vector<std::string>{} : installed->font_files();
}

std::optional<FileIdentity> MemoryFiles::identity(const std::string& path) {
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    // The number is the entry's place in the sorted map plus one: with a, b and c, b gets 2. It
    // holds only while no earlier name is added or removed.
    return FileIdentity{0, static_cast<std::uint64_t>(std::distance(files.begin(), found)) + 1};
}

void LineConsole::line_end() {
    lines.push_back(std::move(row_));
    // A moved-from string has unspecified content, so it is emptied before the next row.
    row_.clear();
}

}  // namespace host
