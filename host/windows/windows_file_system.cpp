#include "host/windows/windows_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/buffered_output_file.h"
#include "host/temporary_name.h"
#include "host/windows/stop_event.h"
#include "host/windows/windows_names.h"
#include "host/windows/windows_text.h"

namespace host::windows {
namespace {

// A drive letter that names no drive is "file not found", as on DOS.
bool names_missing_drive(const std::wstring& path) {
    if (path.size() < 2 || path[1] != L':') return false;
    const wchar_t root[] = {path[0], L':', L'\\', L'\0'};
    return GetDriveTypeW(root) == DRIVE_NO_ROOT_DIR;
}

// The folder the running program's file is in, ending in "\\"; empty where
// the system cannot tell.
std::string program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) return {};
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    const std::size_t end = path.find_last_of(L"\\/");
    return end == std::wstring::npos ? std::string() : utf8(path.substr(0, end + 1));
}

[[noreturn]] void fail(const std::wstring& path, DWORD error, int location) {
    throw HostError{names_missing_drive(path) ? kFileNotFound : error_number_for(error), location};
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HANDLE get() const { return handle_; }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// The system deletes the file when its handle closes, also when the program
// dies (killed, a power cut aside); cleared once the file is complete.
bool set_delete_on_close(HANDLE handle, bool on) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = on ? TRUE : FALSE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A new temporary file, deleted by the system if the program dies before it
// is complete (where the file system allows).
HANDLE create_new(const std::wstring& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) set_delete_on_close(handle, true);
    return handle;
}

// Renames the open file to `path` (as MoveFileExW takes it), an existing
// file of that name kept; false, GetLastError() set, where the system will
// not.
bool rename_open_file(HANDLE handle, const std::wstring& path) {
    const std::size_t size = offsetof(FILE_RENAME_INFO, FileName) + (path.size() + 1) * sizeof(wchar_t);
    std::vector<std::max_align_t> room((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
    info->ReplaceIfExists = FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    std::copy(path.begin(), path.end(), info->FileName);
    info->FileName[path.size()] = L'\0';
    return SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(size)) != 0;
}

// A label, sheet or cover written into a temporary file beside it and moved under
// its name once complete; the temporary file is the only thing ever
// removed. Its steps fail at the locations of its kind.
class PlacedOutputFile final : public BufferedOutputFile {
public:
    PlacedOutputFile(HANDLE handle, OutputKind kind, std::wstring temporary, std::wstring final_path)
        : handle_(handle), kind_(kind), temporary_(std::move(temporary)), final_(std::move(final_path)) {}
    ~PlacedOutputFile() override {
        if (finished_) return;
        handle_.close();
        DeleteFileW(temporary_.c_str());
    }

private:
    int at(OutputStep step) const { return location_of(kind_, step); }

    void write_through(std::string_view bytes) override {
        // A sheet can be any length: a stop is seen at each of its blocks
        // (a cover's too, written as one).
        if (kind_ != OutputKind::kLabel) stop_if_signalled();
        while (!bytes.empty()) {
            DWORD done = 0;
            const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            if (!WriteFile(handle_.get(), bytes.data(), size, &done, nullptr))
                fail(temporary_, GetLastError(), at(OutputStep::kWrite));
            if (done == 0) throw HostError{kDiskFull, at(OutputStep::kWrite)};
            bytes.remove_prefix(done);
        }
    }
    void complete() override {
        // A free name: the open file is renamed under it while the system
        // would still delete it, and kept from then on. A kill before it is
        // kept takes it away, and nothing was under that name before.
        if (rename_open_file(handle_.get(), final_)) {
            // Where the mark stays, the close takes the label away again.
            if (!set_delete_on_close(handle_.get(), false) || !handle_.close())
                fail(final_, GetLastError(), at(OutputStep::kClose));
            finished_ = true;
            return;
        }
        // A name taken (or a system that renames no open file): kept from
        // here on, only the move is left, and a failure of it removes the
        // file by its name (the destructor). A kill before the move leaves
        // the temporary file, which the next run there removes.
        set_delete_on_close(handle_.get(), false);
        if (!handle_.close()) fail(temporary_, GetLastError(), at(OutputStep::kClose));
        // A free name first; a taken one is replaced, which a read-only
        // file refuses (access denied), as it would refuse being written.
        if (!MoveFileExW(temporary_.c_str(), final_.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) fail(final_, error, at(OutputStep::kPlace));
            if (!MoveFileExW(temporary_.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                fail(final_, GetLastError(), at(OutputStep::kPlace));
        }
        finished_ = true;
    }

    Handle handle_;
    OutputKind kind_;
    std::wstring temporary_;
    std::wstring final_;
    bool finished_ = false;
};

// A sheet or a cover written straight into an output that is no disk file
// (a device such as NUL, a pipe, the standard output): no temporary file,
// no move.
class StreamOutputFile final : public BufferedOutputFile {
public:
    StreamOutputFile(HANDLE handle, bool owned, OutputKind kind)
        : owned_(owned ? handle : INVALID_HANDLE_VALUE), out_(handle), kind_(kind) {}

private:
    int at(OutputStep step) const { return location_of(kind_, step); }

    void write_through(std::string_view bytes) override {
        while (!bytes.empty()) {
            stop_if_signalled();
            DWORD done = 0;
            const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            if (!WriteFile(out_, bytes.data(), size, &done, nullptr))
                throw HostError{error_number_for(GetLastError()), at(OutputStep::kWrite)};
            if (done == 0) throw HostError{kDiskFull, at(OutputStep::kWrite)};
            bytes.remove_prefix(done);
        }
    }
    void complete() override {
        if (owned_.get() != INVALID_HANDLE_VALUE && !owned_.close())
            throw HostError{error_number_for(GetLastError()), at(OutputStep::kClose)};
    }

    Handle owned_;
    HANDLE out_;
    OutputKind kind_;
};

// What an existing output is: nothing there, a disk file (with the path
// it finally names, links followed), or something else (a device, a pipe).
struct ExistingOutput {
    enum class Kind { kNone, kDiskFile, kOther } kind = Kind::kNone;
    std::wstring final_path;
};

ExistingOutput existing_output(const std::wstring& path) {
    Handle handle(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) return {};
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) return {ExistingOutput::Kind::kOther, path};
    std::wstring final_path(MAX_PATH, L'\0');
    DWORD size = GetFinalPathNameByHandleW(handle.get(), final_path.data(), static_cast<DWORD>(final_path.size()), 0);
    if (size >= final_path.size()) {
        final_path.resize(size + 1);
        size = GetFinalPathNameByHandleW(handle.get(), final_path.data(), static_cast<DWORD>(final_path.size()), 0);
    }
    if (size == 0 || size >= final_path.size()) return {ExistingOutput::Kind::kDiskFile, path};
    final_path.resize(size);
    return {ExistingOutput::Kind::kDiskFile, final_path};
}

class ListInputFile final : public InputFile {
public:
    explicit ListInputFile(HANDLE handle) : handle_(handle) {}
    std::size_t read(char* buffer, std::size_t size) override {
        stop_if_signalled();
        DWORD done = 0;
        if (!ReadFile(handle_.get(), buffer, static_cast<DWORD>(size), &done, nullptr))
            throw HostError{error_number_for(GetLastError()), kAtListRead};
        return done;
    }
    std::optional<std::uint64_t> seekable_size() override {
        LARGE_INTEGER size{};
        if (GetFileType(handle_.get()) != FILE_TYPE_DISK || !GetFileSizeEx(handle_.get(), &size)) return std::nullopt;
        return static_cast<std::uint64_t>(size.QuadPart);
    }
    // A synchronous handle reads at the offset its OVERLAPPED names (and
    // moves its file pointer past what it read); at or past the end it reads nothing.
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
        stop_if_signalled();
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD done = 0;
        if (!ReadFile(handle_.get(), buffer, static_cast<DWORD>(size), &done, &at)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) return 0;
            throw HostError{error_number_for(error), kAtListRead};
        }
        return done;
    }

private:
    Handle handle_;
};

// Whether process `pid` is surely gone: one that can be opened and runs,
// or that this user may not open, keeps its files.
bool process_gone(unsigned long pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD status = 0;
    const bool ended = GetExitCodeProcess(process, &status) != 0 && status != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

// Removes the temporary files that processes no longer running left in
// `directory` (empty for the current one): plain files of the pattern
// alone, untouched for kLeftoverAgeSeconds.
void remove_leftovers(const std::wstring& directory) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    const unsigned long long old = ticks(now) - 10'000'000ULL * kLeftoverAgeSeconds;  // in 100 ns
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((directory + L".*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            ticks(found.ftLastWriteTime) >= old)
            continue;
        const unsigned long owner = temporary_name_owner(utf8(found.cFileName));
        // One of this process's own id is an earlier process's that had
        // it: this run has no file in the making when it begins one.
        if (owner != 0 && (owner == GetCurrentProcessId() || process_gone(owner)))
            DeleteFileW((directory + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

void WindowsFileSystem::sweep_once(const std::wstring& directory) {
    if (std::find(swept_.begin(), swept_.end(), directory) != swept_.end()) return;
    swept_.push_back(directory);
    remove_leftovers(directory);
}

std::unique_ptr<OutputFile> WindowsFileSystem::create(const std::string& path, OutputKind kind) {
    stop_if_signalled();
    const int create_at = location_of(kind, OutputStep::kCreate);
    std::wstring final_path = wide(path);
    if (is_named_output(kind)) {
        if (path == kStandardOutputPath)
            return std::make_unique<StreamOutputFile>(GetStdHandle(STD_OUTPUT_HANDLE), false, kind);
        const ExistingOutput existing = existing_output(final_path);
        if (existing.kind == ExistingOutput::Kind::kOther) {
            const HANDLE handle = CreateFileW(final_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr);
            if (handle == INVALID_HANDLE_VALUE) fail(final_path, GetLastError(), create_at);
            return std::make_unique<StreamOutputFile>(handle, true, kind);
        }
        // Through a link, the file it names is the one replaced.
        if (existing.kind == ExistingOutput::Kind::kDiskFile) final_path = existing.final_path;
    }
    const auto slash = final_path.find_last_of(L"\\/:");
    const std::wstring directory = slash == std::wstring::npos ? L"" : final_path.substr(0, slash + 1);
    const std::wstring name = final_path.substr(directory.size());
    // A sheet's or cover's name (the user's to choose) longer than a Windows
    // file name (255 UTF-16 units) is refused before a sheet's list is read
    // for it.
    if (is_named_output(kind) && name.size() > 255) throw HostError{kBadFileName, create_at};
    sweep_once(directory);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring temporary = directory + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(temporary_count_++) + L".tmp";
        const HANDLE handle = create_new(temporary);
        if (handle != INVALID_HANDLE_VALUE)
            return std::make_unique<PlacedOutputFile>(handle, kind, std::move(temporary), final_path);
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail(temporary, error, create_at);
    }
    throw HostError{kOtherFileError, create_at};
}

std::unique_ptr<InputFile> WindowsFileSystem::open_for_reading(const std::string& path) {
    stop_if_signalled();
    const std::wstring host_path = wide(path);
    const HANDLE handle = CreateFileW(host_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) fail(host_path, GetLastError(), kAtListOpen);
    return std::make_unique<ListInputFile>(handle);
}

std::vector<std::string> WindowsFileSystem::font_files() {
    std::vector<std::string> fonts;
    if (const wchar_t* chosen = _wgetenv(L"LABELGEN_FONT"); chosen != nullptr && *chosen != L'\0')
        fonts.push_back(utf8(chosen));
    // Arial: Helvetica's widths, in every Windows.
    const wchar_t* windows = _wgetenv(L"WINDIR");
    fonts.push_back(utf8(windows != nullptr && *windows != L'\0' ? windows : L"C:\\Windows") + "\\Fonts\\arial.ttf");
    // Liberation Sans, of the same widths, installed beside the program for
    // a system without Arial (wine's, a stripped-down Windows).
    if (const std::string folder = program_folder(); !folder.empty())
        fonts.push_back(folder + "fonts\\LiberationSans-Regular.ttf");
    return fonts;
}

std::vector<std::string> WindowsFileSystem::data_directories() {
    // Windows has no shared data folder for programs: the installer puts
    // the program's data (the label makers' templates) under share\ beside it.
    const std::string folder = program_folder();
    if (folder.empty()) return {};
    return {folder + "share\\"};
}

bool WindowsFileSystem::is_file(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string WindowsFileSystem::settings_directory() {
    // The user's roaming application data, where a program's settings go.
    const wchar_t* appdata = _wgetenv(L"APPDATA");
    if (appdata == nullptr || appdata[0] == L'\0') return {};
    return utf8(appdata) + "\\labelgen\\";
}

void WindowsFileSystem::make_directory(const std::string& path) {
    const std::wstring folder = wide(path);
    // Each missing folder on the way, from the outermost in (past a drive's
    // "C:\" or a share's "\\server\share\").
    for (std::size_t end = folder.find_first_of(L"\\/", 3); end != std::wstring::npos;
         end = folder.find_first_of(L"\\/", end + 1)) {
        const std::wstring part = folder.substr(0, end);
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        if (CreateDirectoryW(part.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS)
            throw HostError{error_number_for(GetLastError()), kAtSettingsCreate};
    }
}

namespace {

class HeldLock final : public FileLock {
public:
    explicit HeldLock(HANDLE handle) : handle_(handle) {}

private:
    Handle handle_;  // the lock goes with its handle
};

}  // namespace

std::unique_ptr<FileLock> WindowsFileSystem::lock(const std::string& path) {
    const std::wstring lock_path = wide(path) + L".lock";
    Handle handle(CreateFileW(lock_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) fail(lock_path, GetLastError(), kAtSettingsCreate);
    // Asked in steps, so a stop is seen and the wait has its bound.
    constexpr DWORD kStepMs = 100;
    for (DWORD waited = 0;; waited += kStepMs) {
        OVERLAPPED at{};
        if (LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0) {
            auto held = std::make_unique<HeldLock>(handle.get());
            handle.release();
            return held;
        }
        if (const DWORD error = GetLastError(); error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
            fail(lock_path, error, kAtSettingsCreate);
        stop_if_signalled();
        if (waited >= kMostLockWaitSeconds * 1000) return nullptr;
        Sleep(kStepMs);
    }
}

bool WindowsFileSystem::is_directory(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> WindowsFileSystem::file_names(const std::string& path) {
    std::wstring pattern = wide(path);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') pattern += L'\\';
    pattern += L'*';
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    const std::unique_ptr<void, decltype(&FindClose)> closer(search, FindClose);
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(utf8(found.cFileName));
    } while (FindNextFileW(search, &found) != 0);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The volume and file index of an open file: the same for every name and
// link of one file.
std::optional<FileIdentity> identity_of(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || GetFileInformationByHandle(handle, &info) == 0) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> WindowsFileSystem::identity(const std::string& path) {
    Handle handle(CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return identity_of(handle.get());
}

std::optional<FileIdentity> WindowsFileSystem::standard_output_identity() {
    return identity_of(GetStdHandle(STD_OUTPUT_HANDLE));
}

std::string WindowsFileSystem::label_file_name(std::string_view stem) const { return windows::label_file_name(stem); }

int error_number_for(unsigned long last_error) {
    switch (last_error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return kFileNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return kBadFileName;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY: return kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kAccessRefused;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return kOutOfMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kDiskFull;
    case ERROR_WRITE_PROTECT: return kWriteProtected;
    case ERROR_NOT_READY: return kDriveNotReady;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_SEEK: return kMediaError;
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return kDeviceIoError;
    default: return kOtherFileError;
    }
}

}  // namespace host::windows
