// What one run of the program works with, and how it can end.
#pragma once

#include "host/console.h"
#include "host/file_system.h"

namespace driver {

struct Run {
    host::Console& console;
    host::FileSystem& files;
};

// Exit statuses: a script or desktop that starts the program can tell a
// complete run from a cut one.
enum ExitStatus : int {
    kCompleted = 0,   // closing message or farewell
    kFatalError = 1,  // the fatal error report
    kListCut = 2,     // "no hay 13": the list stopped at a line of the wrong length
    kWarned = 3,      // completed, but a label's text was not a valid ISBN
    kUsage = 64,      // a wrong option or value, or a template too small (sysexits' EX_USAGE)
};

}  // namespace driver
