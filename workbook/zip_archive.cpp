#include "workbook/zip_archive.h"

#include <algorithm>

#include <cstdint>
#include <cstring>

#include <unzip.h>

#include "workbook/workbook_problem.h"

namespace workbook {
namespace {

[[noreturn]] void not_a_workbook() { throw WorkbookProblem{WorkbookProblem::Kind::kNotAWorkbook}; }

// minizip's file hooks over a span of memory; the "file" is the span itself.
struct MemoryFile {
    std::string_view bytes;
    std::size_t position = 0;
};

voidpf ZCALLBACK open_memory(voidpf opaque, const void*, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    static_cast<MemoryFile*>(opaque)->position = 0;
    return opaque;
}

uLong ZCALLBACK read_memory(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    const std::size_t left = file->bytes.size() - file->position;
    const std::size_t count = size < left ? size : left;
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK write_memory(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tell_memory(voidpf, voidpf stream) { return static_cast<MemoryFile*>(stream)->position; }

long ZCALLBACK seek_memory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = file->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = file->bytes.size();
    else if (origin != ZLIB_FILEFUNC_SEEK_SET) return -1;
    if (offset > file->bytes.size() - base) return -1;
    file->position = static_cast<std::size_t>(base + offset);
    return 0;
}

int ZCALLBACK close_memory(voidpf, voidpf) { return 0; }
int ZCALLBACK error_memory(voidpf, voidpf) { return 0; }

}  // namespace

bool has_zip_signature(std::string_view first_bytes) { return first_bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

ZipArchive::ZipArchive(std::string_view bytes) {
    static_assert(sizeof(Memory) == sizeof(MemoryFile));
    memory_.bytes = bytes;
    zlib_filefunc64_def hooks{};
    hooks.zopen64_file = open_memory;
    hooks.zread_file = read_memory;
    hooks.zwrite_file = write_memory;
    hooks.ztell64_file = tell_memory;
    hooks.zseek64_file = seek_memory;
    hooks.zclose_file = close_memory;
    hooks.zerror_file = error_memory;
    hooks.opaque = reinterpret_cast<MemoryFile*>(&memory_);
    zip_ = unzOpen2_64("", &hooks);
    if (!zip_) not_a_workbook();
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip_, &info) != UNZ_OK) {
        unzClose(zip_);
        not_a_workbook();
    }
    if (info.number_entry > kMostParts) {
        unzClose(zip_);
        throw WorkbookProblem{WorkbookProblem::Kind::kTooManyParts};
    }
}

ZipArchive::~ZipArchive() {
    if (part_open_) unzCloseCurrentFile(zip_);
    unzClose(zip_);
}

bool ZipArchive::has(const std::string& name) {
    close_part();
    return unzLocateFile(zip_, name.c_str(), 1) == UNZ_OK;
}

bool ZipArchive::open(const std::string& name) {
    if (!has(name)) return false;
    // What the part may inflate to: kMostPartBytes, or more for a part
    // whose compressed bytes (at most the file's) make it honest, as
    // spreadsheet XML is, at most kMostInflateRatio times its size. The
    // part is read a block at a time, never held whole: the bound is on
    // the work a small file can ask for, not on a long sheet.
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) not_a_workbook();
    const std::uint64_t compressed = std::min<std::uint64_t>(info.compressed_size, memory_.bytes.size());
    part_most_ = std::max(kMostPartBytes, compressed * kMostInflateRatio);
    if (unzOpenCurrentFile(zip_) != UNZ_OK) not_a_workbook();
    part_open_ = true;
    part_read_ = 0;
    return true;
}

std::size_t ZipArchive::read(char* buffer, std::size_t size) {
    if (!part_open_) return 0;
    const int count = unzReadCurrentFile(zip_, buffer, static_cast<unsigned>(size));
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
    if (unzCloseCurrentFile(zip_) != UNZ_OK) not_a_workbook();
}

std::string ZipArchive::read_whole(const std::string& name, std::size_t most) {
    std::string whole;
    if (!open(name)) return whole;
    char block[16 * 1024];
    while (const std::size_t count = read(block, sizeof block))
        whole.append(block, count < most - whole.size() ? count : most - whole.size());
    return whole;
}

}  // namespace workbook
