// Runs the built program as a child process, with the given arguments,
// standard input and working directory, and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Child {
    std::vector<std::string> arguments{};  // after the program name
    std::string input{};                    // standard input (a pipe)
    std::filesystem::path directory = std::filesystem::current_path();
    std::vector<std::string> wrapper{};     // e.g. {"setpriv", "--reuid=nobody", ...}
    std::string program{};                  // another copy of the program to run
    int open_files_limit = -1;
    long file_size_limit = -1;            // bytes
    std::filesystem::path error_file{};   // the standard error there, not with the output
};

struct Outcome {
    int exit_status = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string output;  // the standard output and, unless it went to error_file, the standard error
    long peak_kib = 0;  // the child's peak resident memory
};

std::string program_path();
Outcome run_program(const Child& child);

}  // namespace testing_support
