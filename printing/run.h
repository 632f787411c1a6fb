// What one run works with (the host's console, files and printers), and
// how it can end: the command line's modes and the printing steps share it,
// and the page runs the printing steps with a console of its own.
#pragma once

#include <string>

#include "host/console.h"
#include "host/desktop.h"
#include "host/file_system.h"
#include "host/printer.h"

namespace driver {

// The files a run is working on, to name the one a failure was about.
struct FilesInUse {
    std::string list;    // the list being read
    std::string output;  // the label, sheet or cover being written
};

struct Run {
    host::Console& console;
    host::FileSystem& files;
    FilesInUse* in_use = nullptr;  // run_program() gives every mode its own
    host::Printers* printers = nullptr;  // none: --print refused as on a system without printing
    host::Desktop* desktop = nullptr;  // the page server's host services: none where there is no desktop

    void note_list(const std::string& path) const {
        if (in_use != nullptr) in_use->list = path;
    }
    void note_output(const std::string& path) const {
        if (in_use != nullptr) in_use->output = path;
    }
};

// Exit statuses: a script or desktop that starts the program can tell a
// complete run from a cut one.
enum ExitStatus : int {
    kCompleted = 0,   // closing message or farewell
    kFatalError = 1,  // the fatal error report
    kListCut = 2,     // "no hay 13": the list stopped at a line of the wrong length (a sheet's: at lines that are no ISBN)
    // A cover's text that is no number, or has a wrong check character:
    // nothing written. A script tells it as it tells a list cut by a text.
    kTextRefused = kListCut,
    kWarned = 3,      // completed, but a label's text was not a valid ISBN
    kUsage = 64,      // a wrong option or value, or a template too small (sysexits' EX_USAGE)
    kPrintFailed = 69,     // the document written, the printer unknown, stopped or refusing it (EX_UNAVAILABLE)
    kSettingsRefused = 78, // the printers' settings file holds a line that is none of its forms (EX_CONFIG)
};

}  // namespace driver
