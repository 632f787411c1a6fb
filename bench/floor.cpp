// The file-system floor of a list run: the very labels a run wrote, under
// their names, written again into one directory by THREADS threads that take
// them in no order, and nothing else.
//   floor SOURCE DIR RUN...
// SOURCE holds the labels (its .pdf files), read into memory before any
// clock starts. Each RUN is MODE:THREADS, THREADS a number or "cpus" (the
// CPUs this process may use); for each the files go to DIR/MODE-THREADS,
// and a line "MODE THREADS SECONDS" gives the time from the first file to
// the last closed:
//   new               per file: exclusive create, one write, close
//   unnamed           per file: unnamed file in the directory, one write,
//                     link under its name (the descriptor itself where the
//                     kernel lets this process, else its /proc name), close
//   replace           over DIR/new-THREADS: a temporary beside the name,
//                     write, close, rename over the name
//   unnamed-replace   over DIR/unnamed-THREADS: unnamed file, write, link
//                     under its name (taken), under a temporary name,
//                     rename over the name, close
// Every path is taken relative to a handle of the directory, opened before
// the clock starts.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Label {
    std::string name;
    std::string bytes;
};

bool fail(const std::string& what) {
    std::perror(what.c_str());
    return false;
}

std::vector<Label> read_labels(const std::string& source) {
    std::vector<Label> labels;
    DIR* listing = ::opendir(source.c_str());
    if (listing == nullptr) return labels;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() < 5 || !name.ends_with(".pdf") || name.starts_with(".")) continue;
        const int fd = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) continue;
        std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
        const bool whole = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(fd);
        if (whole) labels.push_back({name, std::move(bytes)});
    }
    ::closedir(listing);
    // In name order, as a list of rising numbers makes them.
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.name < b.name; });
    return labels;
}

bool write_all(int fd, const std::string& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::atomic<bool> links_descriptors = true;  // until the kernel refuses AT_EMPTY_PATH

bool link_as(int fd, int dir, const char* name) {
    if (links_descriptors.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
        links_descriptors = false;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), dir, name, AT_SYMLINK_FOLLOW) == 0;
}

std::string temporary_of(const std::string& name) { return "." + name + ".tmp"; }

bool named(int dir, const Label& label, bool replace) {
    const std::string written = replace ? temporary_of(label.name) : label.name;
    const int fd = ::openat(dir, written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || !write_all(fd, label.bytes) || ::close(fd) != 0) return fail(written);
    if (replace && ::renameat(dir, written.c_str(), dir, label.name.c_str()) != 0) return fail(label.name);
    return true;
}

bool unnamed(int dir, const Label& label, bool replace) {
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 || !write_all(fd, label.bytes)) return fail(label.name);
    if (!link_as(fd, dir, label.name.c_str())) {
        if (!replace || errno != EEXIST) return fail(label.name);
        const std::string temporary = temporary_of(label.name);
        if (!link_as(fd, dir, temporary.c_str()) || ::renameat(dir, temporary.c_str(), dir, label.name.c_str()) != 0)
            return fail(temporary);
    }
    return ::close(fd) == 0 || fail(label.name);
}

unsigned usable_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

// Writes every label into `dir` with `threads` threads; the seconds taken,
// or a negative figure on a failure.
double run(const std::string& mode, const std::string& dir, unsigned threads, const std::vector<Label>& labels) {
    const bool replace = mode.ends_with("replace");
    const bool by_link = mode.starts_with("unnamed");
    if (!replace && ::mkdir(dir.c_str(), 0777) != 0) return fail(dir), -1;
    const int handle = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return fail(dir), -1;
    ::sync();
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> ok = true;
    const auto work = [&] {
        for (std::size_t i; ok.load(std::memory_order_relaxed) && (i = next++) < labels.size();)
            if (!(by_link ? unnamed(handle, labels[i], replace) : named(handle, labels[i], replace))) ok = false;
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    const auto end = std::chrono::steady_clock::now();
    ::close(handle);
    return ok ? std::chrono::duration<double>(end - start).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: floor SOURCE DIR MODE:THREADS...\n");
        return 2;
    }
    const std::vector<Label> labels = read_labels(argv[1]);
    if (labels.empty()) {
        std::fprintf(stderr, "floor: no labels in %s\n", argv[1]);
        return 1;
    }
    const std::string dir = argv[2];
    ::mkdir(dir.c_str(), 0777);  // or there already
    for (int i = 3; i < argc; ++i) {
        const std::string run_name = argv[i];
        const std::size_t colon = run_name.find(':');
        const std::string mode = run_name.substr(0, colon);
        const std::string count = colon == std::string::npos ? "1" : run_name.substr(colon + 1);
        const unsigned threads = count == "cpus" ? usable_cpus() : static_cast<unsigned>(std::atoi(count.c_str()));
        if ((mode != "new" && mode != "unnamed" && mode != "replace" && mode != "unnamed-replace") || threads == 0) {
            std::fprintf(stderr, "floor: no such run: %s\n", run_name.c_str());
            return 2;
        }
        const std::string base = mode == "replace" ? "new" : mode == "unnamed-replace" ? "unnamed" : mode;
        const double seconds = run(mode, dir + "/" + base + "-" + std::to_string(threads), threads, labels);
        if (seconds < 0) return 1;
        std::printf("%s %u %.3f\n", mode.c_str(), threads, seconds);
        std::fflush(stdout);
    }
    return 0;
}
