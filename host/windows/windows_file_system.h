// Files on Windows, with paths used as given (drive letters, "\"). Labels are
// written in binary, so LF stays LF, into a temporary file beside the label
// (host/temporary_name.h) that the system deletes should the program die,
// put under its name only when complete: under a free name by renaming the
// open file before it is kept, so a kill leaves nothing behind; over a
// taken one it is kept, closed and moved, and a kill just before the move
// leaves it, for the next run in that folder to remove.
//
// Threads: labels are made one at a time here (labels_in_flight() is 0), so
// everything comes from the run's own thread.
#pragma once

#include <string>
#include <vector>

#include "host/file_system.h"

namespace host::windows {

class WindowsFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    std::vector<std::string> file_names(const std::string& path) override;
    std::optional<FileIdentity> identity(const std::string& path) override;
    std::optional<FileIdentity> standard_output_identity() override;
    // As host/windows/windows_names.h makes it: never a device's name.
    std::string label_file_name(std::string_view stem) const override;
    std::string settings_directory() override;
    void make_directory(const std::string& path) override;
    // LABELGEN_FONT's, Arial, then the Liberation Sans installed in the fonts
    // folder beside the program.
    std::vector<std::string> font_files() override;
    // share\ beside the program, where the installer puts the templates.
    std::vector<std::string> data_directories() override;

private:
    // The leftovers of runs no longer alive removed from `directory`, once.
    void sweep_once(const std::wstring& directory);

    unsigned temporary_count_ = 0;
    std::vector<std::wstring> swept_;  // the directories swept
};

// The host's meaning of GetLastError(), as an error number of the fatal error report.
int error_number_for(unsigned long last_error);

}  // namespace host::windows
