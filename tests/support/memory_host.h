// In-memory console and files, standing in for the host in tests of the
// driver and the readers.
#pragma once

#include <deque>
#include <new>
#include <string>

#include "host/console.h"
#include "host/memory_files.h"
#include "text/screen_writer.h"

namespace testing_support {

class MemoryConsole final : public host::Console {
public:
    std::string screen;                // everything shown, "\n" for line ends
    bool standard_output_kept_free = false;
    std::size_t columns = text::kScreenColumns;  // a terminal's width; 0 for a pipe

    // Text into a pipe or a file: no row breaks but the line ends.
    void be_pipe() {
        columns = 0;
        writer_.set_columns(text::kEndlessRow);
    }
    std::deque<std::string> typed;     // answers to give, one per read_line

    void clear_screen() override { writer_.home(); }
    void print(std::string_view piece) override { writer_.print(screen, piece); }
    void print_plain(std::string_view text) override { writer_.print_plain(screen, text); }
    void line_end() override { writer_.line_end(screen); }
    std::size_t message_columns() override { return columns; }
    void print_row(std::string_view row) override { writer_.print_row(screen, row); }
    void keep_standard_output_free() override { standard_output_kept_free = true; }
    std::string read_line() override {
        std::string line;
        if (!typed.empty()) {
            line = typed.front();
            typed.pop_front();
        }
        line_end();
        return line;
    }

private:
    text::ScreenWriter writer_{"\n"};
};

// The files: the host's own in-memory file system (host/memory_files.h),
// which the page server runs over too.
using MemoryInputFile = host::MemoryInputFile;
using UnfinishedFiles = host::UnfinishedFiles;
using MemoryFileSystem = host::MemoryFiles;

}  // namespace testing_support
