// The files the program uses, as the label and driver code see them. The real
// implementation lives in host/posix (or host/windows); tests supply their own.
//
// Paths are the program's own texts (they may carry a drive letter and "\");
// each host maps them to its file system.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/host_error.h"
#include "text/byte_source.h"

namespace host {

// A label, sheet or cover being written. Until finish() succeeds nothing is in
// place under its name: destroying an unfinished file removes what it wrote,
// and an earlier file of that name stays as it was. Writes may be of any
// size: the file gathers small ones itself (host/buffered_output_file.h).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual void write(std::string_view bytes) = 0;
    // Writes what is gathered now, the file still unfinished: the work that
    // may run ahead of the file's turn to be put in place.
    virtual void write_out() {}
    // Puts the file in place, or throws. Any failure the file can still
    // report comes here: what is left for its destruction (a descriptor
    // closed where a close can fail in no way) may happen on another thread.
    virtual void finish() = 0;
};

// A list being read: read() gives up to `size` bytes, 0 only at the end;
// failures throw HostError.
class InputFile : public text::ByteSource {};

// A sheet written to this path goes to the standard output.
inline constexpr std::string_view kStandardOutputPath = "-";

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Failures throw HostError with the program's error number, at the
    // locations of the file's kind. A sheet or a cover (is_named_output)
    // also goes where no name is made: to the standard output for
    // kStandardOutputPath, and straight into an existing output that is no
    // regular file (a device, a FIFO), as a stream; through a symbolic link,
    // to the file it names, the link kept.
    virtual std::unique_ptr<OutputFile> create(const std::string& path, OutputKind kind = OutputKind::kLabel) = 0;
    virtual std::unique_ptr<InputFile> open_for_reading(const std::string& path) = 0;
    // Whether `path` names an existing file (not a directory). Never fails.
    virtual bool is_file(const std::string& path) = 0;
    // Whether `path` is the standard output: kStandardOutputPath, or a name
    // of the file it is open on (/dev/stdout). Never fails.
    virtual bool is_standard_output(const std::string& path) = 0;
    // Whether `path` names an existing directory. Never fails.
    virtual bool is_directory(const std::string& path) = 0;
    // Whether both paths name one existing file, however they are spelt
    // (another spelling, a link). Never fails.
    virtual bool same_file(const std::string& a, const std::string& b) = 0;
    // The file name of a label with this stem (already free of "/", "\",
    // ":" and control bytes): the stem and ".pdf", with whatever else this
    // host's names cannot hold made plain.
    virtual std::string label_file_name(std::string_view stem) const { return std::string(stem) + ".pdf"; }

    // How many labels may be begun (create, write, write_out) on threads of
    // their own while earlier ones are finished in order on the caller's:
    // 0 where labels are made one at a time. Labels alone: begun, they hold
    // a descriptor each, so the figure stays far below the open-file limit.
    virtual std::size_t labels_in_flight() { return 0; }
    // A safe point to stop at: throws the host's stop when one has come.
    virtual void stop_point() {}
};

}  // namespace host
