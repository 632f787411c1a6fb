// How a failed host service ends the run: the error number of the fatal error
// report and the location that says which step failed.
#pragma once

#include <string>

namespace host {

// Error numbers of the fatal error report.
enum ErrorNumber : int {
    kOutOfMemory = 7,
    kOtherFileError = 51,
    kFileNotFound = 53,
    kDeviceIoError = 57,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kBadFileName = 64,  // a name the file system cannot hold
    kTooManyFiles = 67,
    kWriteProtected = 70,
    kDriveNotReady = 71,
    kMediaError = 72,
    kAccessRefused = 75,
    kPathNotFound = 76,
};

// Locations: one per step that can fail (listed in the README).
enum Location : int {
    kAtMemory = 110,  // any step that ran out of memory
    kAtLabelCreate = 310,     // the file a label is written into
    kAtLabelTemporary = 320,  // the temporary name of a label that replaces another
    kAtLabelWrite = 330,
    kAtLabelClose = 340,
    kAtLabelPlace = 350,      // the finished label put under its name
    kAtListOpen = 410,
    kAtListRead = 420,
    kAtSheetCreate = 510,     // the same steps for a sheet
    kAtSheetTemporary = 520,
    kAtSheetWrite = 530,
    kAtSheetClose = 540,
    kAtSheetPlace = 550,
    kAtCoverCreate = 610,     // the same steps for a cover's artwork
    kAtCoverTemporary = 620,
    kAtCoverWrite = 630,
    kAtCoverClose = 640,
    kAtCoverPlace = 650,
    kAtSettingsCreate = 710,  // the printers' settings (also their folder, made where missing)
    kAtSettingsTemporary = 720,
    kAtSettingsWrite = 730,
    kAtSettingsClose = 740,
    kAtSettingsPlace = 750,
    kAtConsoleWrite = 810,    // the console's text (the standard output, or the standard error where it went)
};

// What a file being written is: its steps fail at locations of their own.
enum class OutputKind { kLabel, kSheet, kCover, kSettings };
enum class OutputStep { kCreate, kTemporary, kWrite, kClose, kPlace };

constexpr int location_of(OutputKind kind, OutputStep step) {
    const int first = kind == OutputKind::kLabel   ? kAtLabelCreate
                      : kind == OutputKind::kSheet ? kAtSheetCreate
                      : kind == OutputKind::kCover ? kAtCoverCreate
                                                   : kAtSettingsCreate;
    return first + 10 * static_cast<int>(step);
}
static_assert(location_of(OutputKind::kLabel, OutputStep::kPlace) == kAtLabelPlace);
static_assert(location_of(OutputKind::kSheet, OutputStep::kPlace) == kAtSheetPlace);
static_assert(location_of(OutputKind::kCover, OutputStep::kPlace) == kAtCoverPlace);
static_assert(location_of(OutputKind::kSettings, OutputStep::kPlace) == kAtSettingsPlace);

// A sheet, a cover or the settings file is a file the user names: it may also be the standard
// output, a device or a FIFO written into as a stream, or a symbolic link
// to the file it replaces (host/file_system.h). A label is always a file
// of its own, named for its number.
constexpr bool is_named_output(OutputKind kind) { return kind != OutputKind::kLabel; }

struct HostError {
    int number;
    int location;
};

// A symbolic link a sheet, cover, preview or settings file would be written
// through, which the host will not follow: another user's, in a folder all
// may write to with the sticky bit (/tmp), where the kernel's own rule
// (protected_symlinks) follows none either. Thrown before anything is
// written; `link` is its path.
struct RefusedLink {
    std::string link;
};

// The user or the system asked the program to stop (Ctrl-C, SIGTERM, a
// closed terminal). Thrown at a safe point so every file and terminal state
// unwinds before the program ends by that signal.
struct Interrupted {
    int signal;
};

}  // namespace host
