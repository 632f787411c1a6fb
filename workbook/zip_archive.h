// A zip container read through minizip's own I/O hooks from a ZipSource: a
// file read at the offsets minizip seeks to (its central directory at the
// end, then one part at a time), never held whole, or bytes in memory.
// Every failure of the container (no zip, a truncated or damaged one, a
// part whose check sum fails) is WorkbookProblem::kNotAWorkbook; a part
// that inflates past kMostPartBytes and past kMostInflateRatio times its
// compressed bytes is kTooLarge, counted as it inflates (a part's declared
// size is not trusted); more than kMostParts members is kTooManyParts.
// What the source throws (a read failure, a stop) comes out of the call
// that read, once minizip has returned.
// Threads: one archive, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace workbook {

// Whether bytes start as a zip file does (a local file header).
bool has_zip_signature(std::string_view first_bytes);

// A zip file's bytes, read at any offset.
class ZipSource {
public:
    virtual ~ZipSource() = default;
    virtual std::uint64_t size() = 0;
    // Up to `size` bytes from `offset`, fewer only at the end; failures throw.
    virtual std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) = 0;
};

// Bytes in memory as a zip file; they must outlive the source.
class MemoryZipSource final : public ZipSource {
public:
    explicit MemoryZipSource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() override { return bytes_.size(); }
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override;

private:
    std::string_view bytes_;
};

class ZipArchive {
public:
    // `source` must outlive the archive.
    explicit ZipArchive(ZipSource& source);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name);
    // The inflated size the zip's directory states for the part `name`
    // (not trusted: a hint to reserve room by); 0 when there is none.
    std::uint64_t stated_size(const std::string& name);
    // Opens the part `name` for reading (closing the one open before);
    // false when there is none.
    bool open(const std::string& name);
    // Up to `size` bytes of the open part; 0 at its end, where its check
    // sum has been checked.
    std::size_t read(char* buffer, std::size_t size);
    // The whole of a small part (at most `most` bytes kept); "" when there is none.
    std::string read_whole(const std::string& name, std::size_t most);

    // minizip's hooks read through this: small reads (the directory's
    // fields) from a window of the file, large ones (a part's compressed
    // blocks) straight into minizip's buffer.
    struct File {
        explicit File(ZipSource& from) : source(from) {}
        ZipSource& source;
        std::uint64_t size = 0;
        std::uint64_t position = 0;
        std::unique_ptr<char[]> window;
        std::uint64_t window_start = 0;
        std::size_t window_bytes = 0;
        std::exception_ptr failure;  // what the source threw, for after minizip returns
    };

private:
    void close_part();
    // Throws what the source threw during minizip's last call.
    void rethrow_failure();
    File file_;
    void* zip_ = nullptr;
    bool part_open_ = false;
    std::uint64_t part_read_ = 0;
    std::uint64_t part_most_ = 0;  // the open part's bound (see the top)
};

}  // namespace workbook
