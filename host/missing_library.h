// A library the program opens only when a run first needs it (on Linux,
// the readers of spreadsheet and gLabels template files, and zlib) that is not
// installed, or lacks a function the program calls: thrown by that first
// call, before the library does anything, so the run ends with one line
// naming it and every run that reads no such file never notices.
#pragma once

namespace host {

struct MissingLibrary {
    const char* name;  // the library's file name (its soname), a literal
};

// zlib, which writes sheets' pages and PNG files (on Linux opened at its
// first call too): its absence is told apart from the readers'.
inline constexpr const char* kZlibLibrary = "libz.so.1";

}  // namespace host
