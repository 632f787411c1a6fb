// A zip container held in memory (a workbook's bytes), read through
// minizip's own I/O hooks: nothing here touches the disk. Every failure of
// the container (no zip, a truncated or damaged one, a part whose check sum
// fails) is WorkbookProblem::kNotAWorkbook; a part that inflates past
// kMostPartBytes and past kMostInflateRatio times its compressed bytes is
// kTooLarge, counted as it inflates (a part's declared size is not
// trusted); more than kMostParts members is kTooManyParts.
// Threads: one archive, one thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace workbook {

// Whether bytes start as a zip file does (a local file header).
bool has_zip_signature(std::string_view first_bytes);

class ZipArchive {
public:
    // `bytes` must outlive the archive.
    explicit ZipArchive(std::string_view bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name);
    // Opens the part `name` for reading (closing the one open before);
    // false when there is none.
    bool open(const std::string& name);
    // Up to `size` bytes of the open part; 0 at its end, where its check
    // sum has been checked.
    std::size_t read(char* buffer, std::size_t size);
    // The whole of a small part (at most `most` bytes kept); "" when there is none.
    std::string read_whole(const std::string& name, std::size_t most);

private:
    void close_part();
    struct Memory {
        std::string_view bytes;
        std::size_t position = 0;
    };
    Memory memory_;
    void* zip_ = nullptr;
    bool part_open_ = false;
    std::uint64_t part_read_ = 0;
    std::uint64_t part_most_ = 0;  // the open part's bound (see the top)
};

}  // namespace workbook
