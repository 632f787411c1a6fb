// Files on Windows, with paths used as given (drive letters, "\"). Labels are
// written in binary, so LF stays LF; a new name is created exclusively, an
// existing label is replaced by a finished temporary file beside it.
#pragma once

#include "host/file_system.h"

namespace host::windows {

class WindowsFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> create(const std::string& path) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;

private:
    unsigned temporary_count_ = 0;
};

}  // namespace host::windows
