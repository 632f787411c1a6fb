// Files on Windows, with paths used as given (drive letters, "\"). Labels are
// written in binary, so LF stays LF, into a temporary file beside the label
// that is moved under its name only when complete.
//
// Threads: labels are made one at a time here (labels_in_flight() is 0), so
// everything comes from the run's own thread.
#pragma once

#include "host/file_system.h"

namespace host::windows {

class WindowsFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    std::optional<FileIdentity> identity(const std::string& path) override;
    std::optional<FileIdentity> standard_output_identity() override;
    // As host/windows/windows_names.h makes it: never a device's name.
    std::string label_file_name(std::string_view stem) const override;

private:
    unsigned temporary_count_ = 0;
};

// The host's meaning of GetLastError(), as an error number of the fatal error report.
int error_number_for(unsigned long last_error);

}  // namespace host::windows
