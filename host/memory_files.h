// Files and a console held in memory, for runs that must touch no disk: the
// page server runs the program's own modes over these, on the lists its
// page sends, and hands back the documents and console lines they made.
// One run's: a MemoryFiles and a LineConsole are used by one thread at a
// time (labels are made one at a time: labels_in_flight() is 0).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/file_system.h"

namespace host {

// A list given as its bytes, read back in pieces of any size.
class MemoryInputFile final : public InputFile {
public:
    explicit MemoryInputFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(char* buffer, std::size_t size) override;

private:
    std::string bytes_;
    std::size_t at_ = 0;
};

// The files of one run, by their program path. Only the names put here
// exist, and what a run writes stays here; but for the host's installed
// data, read through `installed` where one is given: the font files it
// names, the files under its data directories (the label makers'
// database) and under the user's settings folder (the printers' saved
// corrections), never written. A run can read no other file.
class MemoryFiles final : public FileSystem {
public:
    std::map<std::string, std::string> files;
    FileSystem* installed = nullptr;

    std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind = OutputKind::kLabel) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    std::optional<FileIdentity> identity(const std::string& path) override;
    std::optional<FileIdentity> standard_output_identity() override { return std::nullopt; }
    std::vector<std::string> file_names(const std::string& path) override;
    std::vector<std::string> data_directories() override;
    std::vector<std::string> font_files() override;
    std::string settings_directory() override;

private:
    bool is_installed_data(const std::string& path);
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
