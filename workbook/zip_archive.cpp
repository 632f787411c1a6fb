#include "workbook/zip_archive.h"

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <utility>

#include <unzip.h>

#include "workbook/workbook_problem.h"

namespace workbook {
namespace {

[[noreturn]] void not_a_workbook() { throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook}; }

constexpr std::size_t kWindowBytes = 16 * 1024;

using File = ZipArchive::File;

// minizip's file hooks over a ZipSource. Nothing may be thrown through
// minizip's C frames: what the source throws waits in File::failure, and
// minizip sees a read of nothing.
voidpf ZCALLBACK open_file(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    static_cast<File*>(opaque)->position = 0;
    return opaque;
}

// Fills `buffer` from `offset` as far as the file goes.
std::size_t read_fully(File& file, std::uint64_t offset, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const std::size_t count = file.source.read_at(offset + done, buffer + done, size - done);
        if (count == 0) break;
        done += count;
    }
    return done;
}

uLong ZCALLBACK read_file(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& file = *static_cast<File*>(stream);
    if (file.failure) return 0;
    try {
        char* out = static_cast<char*>(buffer);
        if (size >= kWindowBytes) {
            const std::size_t count = read_fully(file, file.position, out, size);
            file.position += count;
            return static_cast<uLong>(count);
        }
        if (file.position < file.window_start || file.position + size > file.window_start + file.window_bytes) {
            // minizip looks for the directory's end backwards from the file's
            // end, and reads the directory forwards: the window ends where a
            // read before it ends, or starts where a read after it starts.
            if (!file.window) file.window = std::make_unique<char[]>(kWindowBytes);
            const bool backwards = file.window_bytes > 0 && file.position < file.window_start;
            file.window_start = backwards && file.position + size > kWindowBytes ? file.position + size - kWindowBytes
                                : backwards                                   ? 0
                                                                              : file.position;
            file.window_bytes = read_fully(file, file.window_start, file.window.get(), kWindowBytes);
        }
        const std::uint64_t from = file.position - file.window_start;
        if (from >= file.window_bytes) return 0;  // at or past the end
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, file.window_bytes - from));
        std::memcpy(out, file.window.get() + from, count);
        file.position += count;
        return static_cast<uLong>(count);
    } catch (...) {
        file.failure = std::current_exception();
        return 0;
    }
}

uLong ZCALLBACK write_file(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tell_file(voidpf, voidpf stream) { return static_cast<File*>(stream)->position; }

long ZCALLBACK seek_file(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& file = *static_cast<File*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file.position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = file.size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    if (offset > file.size - base) return -1;
    file.position = base + offset;
    return 0;
}

int ZCALLBACK close_file(voidpf, voidpf) { return 0; }
int ZCALLBACK error_file(voidpf, voidpf stream) { return static_cast<File*>(stream)->failure ? 1 : 0; }

}  // namespace

// The length is compared as well, so fewer than four bytes give false.
bool has_zip_signature(std::string_view first_bytes) { return first_bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

std::size_t MemoryZipSource::read_at(std::uint64_t offset, char* buffer, std::size_t size) {
    if (offset >= bytes_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
}

ZipArchive::ZipArchive(ZipSource& source) : file_(source) {
    file_.size = source.size();
    zlib_filefunc64_def hooks{};
    hooks.zopen64_file = open_file;
    hooks.zread_file = read_file;
    hooks.zwrite_file = write_file;
    hooks.ztell64_file = tell_file;
    hooks.zseek64_file = seek_file;
    hooks.zclose_file = close_file;
    hooks.zerror_file = error_file;
    hooks.opaque = &file_;
    zip_ = unzOpen2_64("", &hooks);
    if (!zip_) {
        rethrow_failure();
        not_a_workbook();
    }
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip_, &info) != UNZ_OK) {
        unzClose(zip_);
        rethrow_failure();
        not_a_workbook();
    }
    if (info.number_entry > kMostParts) {
        unzClose(zip_);
        throw WorkbookProblem{WorkbookProblem::Kind::kTooManyParts};
    }
}

void ZipArchive::rethrow_failure() {
    if (std::exception_ptr failure = std::exchange(file_.failure, nullptr)) std::rethrow_exception(failure);
}

ZipArchive::~ZipArchive() {
    // Does not go through close_part(), which can throw; a failed check sum no longer matters
    // here.
    if (part_open_) unzCloseCurrentFile(zip_);
    unzClose(zip_);
}

bool ZipArchive::has(const std::string& name) {
    close_part();
    const bool found = unzLocateFile(zip_, name.c_str(), 1) == UNZ_OK;
    rethrow_failure();
    return found;
}

std::uint64_t ZipArchive::stated_size(const std::string& name) {
    if (!has(name)) return 0;
    unz_file_info64 info{};
    const int got = unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    rethrow_failure();
    return got == UNZ_OK ? info.uncompressed_size : 0;
}

bool ZipArchive::open(const std::string& name) {
    if (!has(name)) return false;
    // What the part may inflate to: kMostPartBytes, or more for a part
    // whose compressed bytes (at most the file's) make it honest, as
    // spreadsheet XML is, at most kMostInflateRatio times its size. The
    // part is read a block at a time, never held whole: the bound is on
    // the work a small file can ask for, not on a long sheet.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        rethrow_failure();
        not_a_workbook();
    }
    const std::uint64_t compressed = std::min<std::uint64_t>(info.compressed_size, file_.size);
    part_most_ = std::max(kMostPartBytes, compressed * kMostInflateRatio);
    const int opened = unzOpenCurrentFile(zip_);
    rethrow_failure();
    if (opened != UNZ_OK) not_a_workbook();
    part_open_ = true;
    part_read_ = 0;
    return true;
}

std::size_t ZipArchive::read(char* buffer, std::size_t size) {
    if (!part_open_) return 0;
    const int count = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(size));
    rethrow_failure();
    if (count < 0) not_a_workbook();
    part_read_ += static_cast<std::uint64_t>(count);
    if (part_read_ > part_most_) throw WorkbookProblem{WorkbookProblem::Kind::kTooLarge};
    if (count == 0) close_part();
    return static_cast<std::size_t>(count);
}

void ZipArchive::close_part() {
    if (!part_open_) return;
    part_open_ = false;
    // The check sum is known only at the part's end: a part cut short or
    // altered fails here.
    const int closed = unzCloseCurrentFile(zip_);
    rethrow_failure();
    if (closed != UNZ_OK) not_a_workbook();
}

std::string ZipArchive::read_whole(const std::string& name, std::size_t most) {
    std::string whole;
    if (!open(name)) return whole;
    // Reads on to the end even when `most` bytes are kept, so the size limit and the check sum
    // cover the whole part. With `most` 20000 and full blocks, the first adds 16384 bytes, the
    // second 3616 and later ones none.
    char block[16 * 1024];
    while (const std::size_t count = read(block, sizeof block))
        whole.append(block, count < most - whole.size() ? count : most - whole.size());
    return whole;
}

}  // namespace workbook
