// Files on a POSIX host. A new label name is created exclusively and written
// in place; an existing label is replaced by a temporary file beside it that
// is renamed over it only once complete. Whatever fails, no partial file is
// left and an earlier label stays as it was.
#pragma once

#include "host/file_system.h"

namespace host::posix {

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<OutputFile> create(const std::string& path) override;
    std::unique_ptr<InputFile> open_for_reading(const std::string& path) override;

private:
    std::unique_ptr<OutputFile> create_beside(const std::string& final_path);

    unsigned temporary_count_ = 0;
    // Labels since a name was last found free. A list run again finds every
    // name taken: those labels go straight to a temporary file (just as safe
    // on a free name) and only every 16th tries the name itself first.
    unsigned taken_streak_ = 0;
};

}  // namespace host::posix
