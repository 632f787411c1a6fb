/*
 * Forks a child joined to the test by two pipes, feeds it the input and gathers its output until
 * every write end of the output pipe is closed, then reaps it and fills the Outcome. The command
 * line is made before the fork, so the child only rearranges descriptors, signals, directory and
 * limits before its exec. A step that fails there shows as an exit status: 125 for the error file,
 * 126 for the directory, 127 for the exec.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace testing_support {

std::string program_path() { return LABELGEN_PROGRAM; }

namespace {

// In the child of a fork, which copied only the forking thread: nothing
// here may allocate or take a lock another thread may have held (the page
// server's threads run in the tests, and the sanitizers' allocator locks):
// the command line is made before the fork.
[[noreturn]] void exec_child(const Child& child, char* const* argv, int in_fd, int out_fd) {
    ::dup2(in_fd, 0);
    ::dup2(out_fd, 1);
    ::dup2(out_fd, 2);
    // Opened before the chdir, so a relative error_file is taken from the test's own directory,
    // not from child.directory.
    if (!child.error_file.empty()) {
        const int error_fd = ::open(child.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error_fd < 0) ::_exit(125);
        ::dup2(error_fd, 2);
    }
    // Only the three standard descriptors reach the program, whatever the
    // test runner left open.
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
    // An ignored signal stays ignored across exec, and run_program itself leaves SIGPIPE ignored
    // in the test process.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
    if (::chdir(child.directory.c_str()) != 0) ::_exit(126);
    // Zero is a real limit; a negative value keeps the inherited one.
    if (child.open_files_limit >= 0) {
        rlimit limit{static_cast<rlim_t>(child.open_files_limit), static_cast<rlim_t>(child.open_files_limit)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (child.file_size_limit >= 0) {
        rlimit limit{static_cast<rlim_t>(child.file_size_limit), static_cast<rlim_t>(child.file_size_limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execvp(argv[0], argv);
    ::_exit(127);
}

}  // namespace

Outcome run_program(const Child& child) {
    int in_pipe[2], out_pipe[2];
    if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    std::vector<std::string> words = child.wrapper;
    words.push_back(child.program.empty() ? program_path() : child.program);
    words.insert(words.end(), child.arguments.begin(), child.arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must stay unchanged until the exec.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    // exec_child never returns. The parent must then close its own copy of the output's write end,
    // or the read below would never meet the end.
    if (pid == 0) exec_child(child, argv.data(), in_pipe[0], out_pipe[1]);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);

    ::signal(SIGPIPE, SIG_IGN);
    std::string_view input = child.input;
    if (input.empty()) ::close(in_pipe[1]);
    Outcome outcome;
    bool output_open = true;
    while (output_open) {
        // poll passes over a descriptor of -1, so an input pipe already closed is not touched
        // again.
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {input.empty() ? -1 : in_pipe[1], POLLOUT, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents != 0) {
            const ssize_t n = ::write(in_pipe[1], input.data(), input.size());
            if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
            // A child that stopped reading makes the write fail; the rest of the input is dropped
            // and its output is still read.
            if (n <= 0 || input.empty()) {
                ::close(in_pipe[1]);
                input = {};
            }
        }
        if (fds[0].revents != 0) {
            char buffer[65536];
            const ssize_t n = ::read(out_pipe[0], buffer, sizeof buffer);
            if (n > 0) outcome.output.append(buffer, static_cast<std::size_t>(n));
            else output_open = false;
        }
    }
    if (!input.empty()) ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    outcome.peak_kib = usage.ru_maxrss;
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

}  // namespace testing_support
